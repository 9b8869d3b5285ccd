/*
 * Links the saves screen to the message, bar and title screens through hooks and callbacks. On a
 * save the shown message is copied into fixed-size fields of the game state, and after a load the
 * same fields are turned back into a message. The callbacks keep a reference to the game or a
 * pointer to the message screen, so both must live as long as the callbacks can be called. The
 * connecting functions look screens up once and return early when one is not found, so they have
 * to run after registration.
 */
#include "app/save_participants.h"

#include "game/game.h"
#include "persist/game_state.h"
#include "platform/gbk.h"
#include "screens/bars/bars_screen.h"
#include "screens/bars/confirmation.h"
#include "screens/message/message_screen.h"
#include "screens/saves/saves_screen.h"
#include "screens/title/title_screen.h"
#include "screens/title/title_screen_task.h"
#include "tasks/task.h"
#include "text/text_block.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace tavolle {
namespace {

// Zeroes the whole field first, so a shorter text leaves no tail of the one before. The limit of N
// - 1 keeps the last byte zero: a field of 64 bytes takes at most 63 of text.
template <std::size_t N> void Store(char (&field)[N], std::string_view text) {
    std::fill(std::begin(field), std::end(field), '\0');
    std::copy_n(text.data(), platform::gbkPrefixLength(text, N - 1), field);
}

// The message a save keeps: the one the story shows now, or none.
void StoreMessage(const MessageScreen& message, GameState& state) {
    // Without a story the fields get their empty values (no text, speaker 0, face -1), so an
    // earlier message does not stay in the state.
    const bool shown = message.story != nullptr;
    Store(state.lastMessage, shown ? std::string_view(message.last.text) : "");
    Store(state.lastSpeakerName, shown ? std::string_view(message.last.name) : "");
    state.lastSpeaker = shown ? message.last.speaker : 0;
    state.lastFace = shown ? message.last.face : -1;
    // Three values: -1 for no window, 0 or 1 for an open window and its variant. It depends on the
    // window alone, which may be open with no story.
    state.messageWindowVariant = message.window ? (message.variant ? 1 : 0) : -1;
}

void RestoreMessage(Game& game, const GameState& state) {
    LastMessage last;
    last.speaker = state.lastSpeaker;
    last.face = state.lastFace;
    // strnlen stops at the field's size, so a loaded field without a zero byte is not read past
    // its end.
    last.name.assign(state.lastSpeakerName,
                     ::strnlen(state.lastSpeakerName, sizeof state.lastSpeakerName));
    last.text.assign(state.lastMessage, ::strnlen(state.lastMessage, sizeof state.lastMessage));
    // An open window or some text is enough. Variant -1 with text restores the message with the
    // variant off; -1 with no text restores nothing.
    if (state.messageWindowVariant >= 0 || !last.text.empty())
        RestoreLastMessage(game, last, state.messageWindowVariant == 1);
}

} // namespace

void ConnectSaves(Game& game) {
    SavesScreen* saves = FindSavesScreen(game);
    if (!saves) return;
    game.hooks.Attach(HookPoint::AutoSave, AutoSave);
    // The yes/no windows before a save or a load are the bars screen's.
    saves->confirmations.open = [](Game& g, bool load) {
        return OpenConfirmation(g, load ? ConfirmKind::Load : ConfirmKind::Save);
    };
    saves->confirmations.isOpen = [](const Game& g) { return ConfirmationOpen(g); };
    saves->confirmations.answer = [](const Game& g) { return ConfirmationAnswer(g); };
    // The folded rows hang at the save bar; the open menu shows the bottom bar and the tabs.
    saves->answers.saveBarX = [&game] {
        // The bar is looked up at each call because it may not exist at that moment; 800, the
        // screen's width, is the answer then.
        Task* bar = BarTask(game, BarKind::Save);
        return bar ? bar->GetX() : 800;
    };
    saves->answers.menuBars = [&game](bool shown) {
        if (shown)
            ShowMenuBars(game);
        else
            HideMenuBars(game);
    };
    // A game loaded from the title's load menu leaves the title behind.
    game.hooks.Attach(HookPoint::GameLoaded, [](Game& g) {
        // A load made with no title screen present finds none here and changes nothing.
        if (TitleScreen* title = FindTitleScreen(g)) title->Remove();
    });
    // Without a message screen the hooks and callbacks set above stay connected, and just the
    // excerpt and window answers are left unset.
    MessageScreen* message = FindMessageScreen(game);
    if (!message) return;
    saves->answers.excerpt = [message] {
        const TextBlock* story = message->Story();
        return story ? std::string(story->excerpt()) : std::string();
    };
    saves->answers.messageWindowShown = [message] { return message->window != nullptr; };
}

void ConnectMessageSaves(Game& game) {
    MessageScreen* message = FindMessageScreen(game);
    if (!message) return;
    // Saving reads the live screen through the captured pointer; loading needs only the state, as
    // RestoreMessage works through the game.
    game.hooks.Attach(HookPoint::GameSaving,
                      [message](Game& g) { StoreMessage(*message, g.state); });
    game.hooks.Attach(HookPoint::GameLoaded, [](Game& g) { RestoreMessage(g, g.state); });
}

} // namespace tavolle
