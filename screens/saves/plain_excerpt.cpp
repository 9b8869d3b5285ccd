#include "screens/saves/saves_screen.h"

#include "platform/gbk.h"

namespace tavolle {
namespace {

constexpr std::size_t kExcerptBudget = 44;
constexpr std::size_t kExcerptField = sizeof(SlotHeader::excerpt);

} // namespace

// As the message window measures it while laying the text out: escapes are left out, except
// that a gaiji ("@g" and its two bytes) is kept whole and widens the budget by its prefix.
std::string PlainExcerpt(std::string_view text) {
    std::string excerpt;
    std::size_t budget = kExcerptBudget;
    bool gaiji = false;
    for (std::size_t at = 0; at < text.size() && text[at] != '\0';) {
        if (text[at] == '@') {
            gaiji = at + 1 < text.size() && text[at + 1] == 'g';
            at += 2;
            continue;
        }
        const std::size_t length = platform::gbkCharLength(text, at);
        if (length == 2) {
            // The budget grows with each gaiji; the field does not.
            const std::size_t needed = gaiji ? 4 : 2;
            if (excerpt.size() + 1 < budget && excerpt.size() + needed < kExcerptField) {
                if (gaiji) {
                    excerpt += "@g";
                    budget += 2;
                }
                excerpt.append(text.substr(at, 2));
            }
        } else if (excerpt.size() < budget && excerpt.size() + 1 < kExcerptField) {
            excerpt += text[at];
        }
        gaiji = false;
        at += length;
    }
    return excerpt;
}

} // namespace tavolle
