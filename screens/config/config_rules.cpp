/*
 * Translates control ids into changes of the configuration record, using each control's kind,
 * option, frame and value from the control table. An option is the byte offset of a setting in the
 * record, and a negative one marks a control without a setting. The functions keep no state of
 * their own and only touch the record; sounds and effects on the running game are left to the
 * caller, which goes by the returned value.
 */
#include "screens/config/config_rules.h"

#include "controls/control_table.h"
#include "platform/gbk.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace tavolle::config_page {
namespace {

using namespace controls;

// The page's push buttons by their frame in the button animation (after the options' faces).
constexpr int kResetFrame = 66, kPreviousFaceFrame = 67, kNextFaceFrame = 68, kKeyFrame = 69;

constexpr int kTabTargets[4] = {0, 720, 1440, 1920};

bool IsConfigControl(int id) {
    return id >= id::FirstConfig && id <= id::LastConfig;
}

} // namespace

int TabTarget(int id) {
    if (id < id::FirstConfigTab || id > id::LastConfigTab) return -1;
    return kTabTargets[id - id::FirstConfigTab];
}

int ClampPosition(int position, int pageHeight) {
    // The inner max keeps the upper bound from falling below 0 on a page shorter than the band,
    // which std::clamp does not allow. A page of 2000 pixels stops at 1500.
    return std::clamp(position, 0, std::max(0, pageHeight - kBandHeight));
}

Choice ChooseOption(ConfigRecord& record, int id) {
    if (!IsConfigControl(id)) return Choice::AlreadySet;
    const UiControl& c = Control(id);
    // A control without a setting, or of another kind, is answered like a value already chosen, so
    // the caller does nothing for it.
    std::int32_t* option = OptionOf(record, id);
    if (!option || (c.kind != kind::OptionButton && c.kind != kind::Radio))
        return Choice::AlreadySet;
    if (*option == c.value) return Choice::AlreadySet;
    // A system-voice character other than none needs her route finished first.
    if (option == &record.systemVoiceCharacter && c.value > 0 &&
        record.systemVariables[c.value - 1] == 0)
        return Choice::Refused;
    *option = c.value;
    return Choice::Set;
}

bool ToggleCheck(ConfigRecord& record, int id) {
    if (!IsConfigControl(id) || Control(id).kind != kind::CheckBox) return false;
    std::int32_t* option = OptionOf(record, id);
    if (!option) return false;
    *option = *option ? 0 : 1;
    return true;
}

int ColourGroupOf(int id) {
    if (!IsConfigControl(id)) return -1;
    const UiControl& c = Control(id);
    // A reset button has no setting, so its group stands in its value; other controls without a
    // setting belong to no group.
    if (c.option < 0) return c.frame == kResetFrame ? c.value : -1;
    constexpr int first = static_cast<int>(offsetof(ConfigRecord, colourLevels));
    constexpr int size = static_cast<int>(sizeof(ConfigRecord::colourLevels));
    if (c.option < first || c.option >= first + size) return -1;
    // Whole division maps each level of a group to the same index: if a group takes 12 bytes,
    // offsets 12, 16 and 20 from the first all give 1.
    return (c.option - first) / static_cast<int>(sizeof(ConfigRecord::colourLevels[0]));
}

void ResetColourGroup(ConfigRecord& record, int group) {
    if (group < 0 || group >= kColourGroupCount) return;
    std::copy(std::begin(kDefaultColourLevels[group]), std::end(kDefaultColourLevels[group]),
              record.colourLevels[group]);
    UpdateColour(record, group);
}

std::string StepFace(std::span<const std::string> faces, std::string_view current, int direction,
                     std::string_view fallback) {
    const auto found = std::find(faces.begin(), faces.end(), current);
    if (found == faces.end()) return std::string(fallback);
    const auto count = static_cast<std::ptrdiff_t>(faces.size());
    // Adding count keeps the dividend from going negative: with 5 faces, a step back from 0 gives
    // (0 - 1 + 5) % 5 = 4, and a step on from 4 gives 0.
    const std::ptrdiff_t at = ((found - faces.begin()) + (direction < 0 ? -1 : 1) + count) % count;
    return faces[static_cast<std::size_t>(at)];
}

void StoreFaceName(ConfigRecord& record, std::string_view face) {
    const std::size_t length = platform::gbkPrefixLength(face, kFaceNameSize - 1);
    // The field is cleared before the copy, so `face` must not be a view into this same field.
    std::memset(record.faceName, 0, sizeof record.faceName);
    std::memcpy(record.faceName, face.data(), length);
}

Button ButtonOf(int id) {
    if (!IsConfigControl(id) || Control(id).option >= 0 || Control(id).kind != kind::OptionButton)
        return Button::None;
    switch (Control(id).frame) {
    case kResetFrame:
        return Button::ResetColour;
    case kPreviousFaceFrame:
        return Button::FontPrevious;
    case kNextFaceFrame:
        return Button::FontNext;
    case kKeyFrame:
        return Button::KeyAssignment;
    default:
        return Button::None;
    }
}

} // namespace tavolle::config_page
