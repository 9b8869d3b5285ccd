// Saving: the header built from the play (date, speaker, excerpt, time, the thumbnail of the
// scene without its windows), the block completed, the file written; and the automatic save.

#include "screens/saves/saves_screen.h"

#include "game/game.h"
#include "game/modes.h"
#include "graphics/screen_size.h"
#include "graphics/surface.h"
#include "graphics/target_scope.h"
#include "persist/config.h"
#include "persist/save_file.h"
#include "platform/gbk.h"
#include "script/script_vm.h"
#include "sound/channels/sound_channels.h"
#include "tasks/task_manager.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iterator>

namespace tavolle {
namespace {

// The speaker of a save made without a message.
constexpr std::int32_t kNoMessageSpeaker = 11;
constexpr int kSaveSound = 5, kFailSound = 3;

// The order is that of SlotHeader::savedAt, which SavedAtText reads by position. tm_year counts
// from 1900 and tm_mon from 0, so 131 and 3 become 2031 and 4.
std::array<std::int32_t, 6> HostLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

// The copy is limited to one byte less than the field, so the zero fill leaves a terminator. The
// field must not be empty, as size() - 1 would wrap round.
void CopyText(std::string_view text, std::span<char> field) {
    std::fill(field.begin(), field.end(), '\0');
    std::copy_n(text.data(), platform::gbkPrefixLength(text, field.size() - 1), field.data());
}

// The length stops at the field's size, so a field filled to its last byte needs no terminator.
// The view points into the field and must not outlive it.
std::string_view Text(const char* field, std::size_t size) {
    return {field, ::strnlen(field, size)};
}

// The thumbnail of the scene alone: the background drawn aside, so that neither the back
// buffer nor the windows and menus over the scene are touched.
void TakeThumbnail(Game& game, SlotHeader& header) {
    // The thumbnail then keeps the zeros that BuildHeader started it with.
    if (!game.tasks) return;
    Surface scene(kScreenWidth, kScreenHeight, false);
    {
        // The inner block ends the redirection before the finished picture is reduced.
        const TargetScope target(scene);
        game.tasks->DrawBackground();
    }
    ReduceThumbnail(scene, header.thumbnail);
}

SlotHeader BuildHeader(Game& game, const SavesScreen& saves) {
    SlotHeader header{};
    const GameState& state = game.state;
    header.month = state.month;
    header.day = state.day;
    header.timeIndex = state.timeIndex;
    header.route = GameVariable(kRouteVariable);
    const std::string excerpt =
        saves.answers.excerpt ? saves.answers.excerpt()
                              : PlainExcerpt(Text(state.lastMessage, sizeof state.lastMessage));
    // The stored message decides, not the excerpt: without one, any excerpt the answer gave is
    // dropped and the header gets speaker 11 and at most a label for the pending choice or map.
    if (state.lastMessage[0] != '\0') {
        header.speaker = state.lastSpeaker;
        CopyText(excerpt, header.excerpt);
    } else {
        header.speaker = kNoMessageSpeaker;
        if (game.wait == wait::Choice)
            CopyText(platform::gbk("【选择肢】"), header.excerpt);
        else if (game.wait == wait::Map)
            CopyText(platform::gbk("【目的地选择】"), header.excerpt);
    }
    const auto now = saves.answers.localTime ? saves.answers.localTime() : HostLocalTime();
    std::copy(now.begin(), now.end(), header.savedAt);
    TakeThumbnail(game, header);
    return header;
}

void Announce(Game& game, const char* utf8Format, int number, bool isError) {
    char text[64];
    std::snprintf(text, sizeof text, "%d", number);
    std::string message = platform::gbk(utf8Format);
    // The number goes in after the conversion, and the message is not used as a printf format. A
    // GBK trail byte is never '%', so the search cannot hit half a character.
    const std::size_t at = message.find("%d");
    if (at != std::string::npos) message.replace(at, 2, text);
    game.ShowInfo(message, isError);
}

// The backlog, the hooks' changes, the wait and the scene must be in game.state before it is
// written. The header in memory is replaced only after the file was written, so after a failure
// the list still shows the old save.
bool WriteSlot(Game& game, SavesScreen& saves, int slot) {
    if (slot < 0 || slot >= kSlotCount) return false;
    StoreBacklog(game, game.state);
    game.hooks.Run(HookPoint::GameSaving, game);
    game.state.waitState = static_cast<std::int32_t>(game.wait);
    game.state.scene = game.script ? game.script->currentScene() : -1;
    const SlotHeader header = BuildHeader(game, saves);
    if (!WriteSaveFile(slot, header, game.state)) return false;
    slotHeaders[slot] = header;
    return true;
}

} // namespace

// Messages count from 1, so slot 4 is announced as 5. On success lastSavedSlot is set before the
// row is refreshed, and the rows move the NEW mark by it; a slot out of range ends in the failure
// message and sound.
bool SaveSlot(Game& game, int slot) {
    SavesScreen* saves = FindSavesScreen(game);
    if (!saves) return false;
    const bool written = WriteSlot(game, *saves, slot);
    if (written) {
        game.config.lastSavedSlot = slot;
        Announce(game, "%d号存档储存完毕", slot + 1, false);
        if (game.channels) game.channels->playSystemEffect(kSaveSound);
        if (saves->answers.refreshRow) saves->answers.refreshRow(slot);
    } else {
        Announce(game, "%d号存档储存失败", slot + 1, true);
        if (game.channels) game.channels->playSystemEffect(kFailSound);
    }
    return written;
}

// The rotation comes first, as it makes room in the first automatic slot that is then written.
// That row is refreshed even when writing fails, and the result is shown without a sound.
void AutoSave(Game& game) {
    SavesScreen* saves = FindSavesScreen(game);
    if (!saves) return;
    RotateAutomaticSaves(slotHeaders, [&](int slot) {
        if (saves->answers.refreshRow) saves->answers.refreshRow(slot);
    });
    const bool written = WriteSlot(game, *saves, kFirstAutoSlot);
    if (saves->answers.refreshRow) saves->answers.refreshRow(kFirstAutoSlot);
    game.ShowInfo(platform::gbk(written ? "自动存档完毕" : "自动存档失败"), !written);
}

} // namespace tavolle
