/*
 * Runs the message window, from the script's commands to the player's presses. The commands fill
 * the slots of one kept MessageScreen with tasks for the window, story text, name, face and rules,
 * and set game.wait to hold the script. AdvanceText, hooked in before the script runs, ends
 * message and page waits on input, voice, automatic play or skipping. Two modes hide the tasks and
 * bring them back without emptying their slots. A slot and its task point at each other, so a slot
 * has to be released before another task takes it while the old one fades.
 */
#include "screens/message/message_screen.h"

#include "game/backlog.h"
#include "game/game.h"
#include "game/modes.h"
#include "game/script_pictures.h"
#include "game/system_animations.h"
#include "graphics/animation.h"
#include "graphics/surface_load.h"
#include "input/input_state.h"
#include "persist/config.h"
#include "platform/gbk.h"
#include "resources/archive_plan.h"
#include "resources/data_tables.h"
#include "screens/message/message_icons.h"
#include "screens/message/message_windows.h"
#include "sound/channels/sound_channels.h"
#include "tasks/task_manager.h"

#include <algorithm>
#include <cstdio>

namespace tavolle {
namespace {

// The script's numbers for the commands registered at the end.
enum Command : int {
    kOpenWindow = 75,
    kCloseWindow = 76,
    kShowMessage = 77,
    kAppendText = 78,
    kClearMessage = 79,
    kWaitForMessage = 80,
};

// The text block writes the game's wait word through its flow, and both sets of names are compared
// with that word here, so their values have to agree.
static_assert(text_wait::Run == wait::Run && text_wait::Message == wait::Message);

// The speaker slot of every text that is nobody's.
constexpr int kOtherText = 11;
constexpr int kNameLayerX = 114;
constexpr int kNameY = 360;
constexpr int kFaceX = kMessageWindowX + 72;
constexpr int kFaceY = kMessageWindowY + 75;
constexpr int kVariantOpacity = 192;
constexpr int kRuleGap = 2;
// System sound 1: the windows come back.
constexpr int kShowWindowsSound = 1;

// An unchecked cast: the caller has to know what kind of task the slot holds. A null slot stays
// null.
template <class T> T* as(Task* task) {
    return static_cast<T*>(task);
}

// Speakers outside the colour table, -1 among them, share slot 11. Mapping a slot again gives the
// same slot, so callers may pass either form.
int SlotOf(int speaker) {
    return speaker >= 0 && speaker < kTextColourCount ? speaker : kOtherText;
}

Pixel ColourOf(const Game& game, int speaker) {
    return static_cast<Pixel>(game.config.textColours[SlotOf(speaker)]);
}

Animation* SystemAnimation(const Game& game, std::size_t number) {
    return number < game.systemAnimations.size() ? game.systemAnimations[number] : nullptr;
}

// The task keeps the slot's address, so the slot must stay where it is until the task ends or
// LetGo cuts the link.
void Hold(Task*& slot, HeldTask* task) {
    slot = task;
    task->holder = &slot;
}

void Hold(Task*& slot, TextBlock* task) {
    slot = task;
    task->holder = &slot;
}

void ReportOnce(bool& reported, const char* what) {
    if (reported) return;
    reported = true;
    std::fprintf(stderr, "tavolle: %s is not there yet\n", what);
}

// A task that fades out on its own after the screen let go of it.
void LetGo(Task*& slot) {
    if (!slot) return;
    // Without this the fading task would still point at the slot, which may hold its successor by
    // the time it ends.
    static_cast<HeldTask*>(slot)->holder = nullptr;
    slot = nullptr;
}

// Each rule is told to fade and then let go before the list is cleared, because clearing destroys
// the very slots the rules point at. The line count returns to 0 so the next text is ruled from
// its first line.
void RemoveRules(MessageScreen& screen) {
    for (Task*& rule : screen.rules) {
        if (!rule) continue;
        rule->Action1();
        LetGo(rule);
    }
    screen.rules.clear();
    screen.ruledLines = 0;
}

// The text is killed at once while its rules fade out on their own.
void RemoveStory(MessageScreen& screen) {
    if (screen.story) screen.story->Kill();
    RemoveRules(screen);
}

void RemoveName(MessageScreen& screen) {
    if (screen.name) screen.name->Kill();
    if (screen.nameWindow) screen.nameWindow->Action1();
    LetGo(screen.nameWindow); // a name that comes while it closes gets a window of its own
}

// Letting go frees the slot for a new face while the old one still fades. The index -1 makes
// ShowMessage see any real face as a change.
void RemoveFace(MessageScreen& screen) {
    if (screen.face) screen.face->Action1();
    LetGo(screen.face);
    screen.faceIndex = -1;
}

// The story text, its rules, the name and the face go; the window stays.
void RemoveText(MessageScreen& screen) {
    RemoveStory(screen);
    RemoveName(screen);
    RemoveFace(screen);
}

bool ValidStandRecord(const Game& game, int record) {
    return record >= 0 && static_cast<std::size_t>(record) < game.tables.stands.size();
}

// Leaves the slot empty when the record is invalid, names no face or its picture does not load;
// the message then shows without a portrait.
void CreateFace(Game& game, MessageScreen& screen, int record) {
    if (!taskManager || !ValidStandRecord(game, record) || !game.archives) return;
    Surface picture;
    const std::string& name = game.tables.stands[record].face;
    if (name.empty() || !Load(picture, game.archives->face, name, false)) return;
    // The picture is local to this function, so the portrait has to take what it needs from it
    // while it is being created. The records passed to the other tasks here follow the same rule.
    auto* face = AddNewTask<FacePortrait>(paramOf(&picture));
    face->x = kFaceX;
    face->y = kFaceY;
    face->record = record;
    face->hidden = game.scene.faceHidden;
    Hold(screen.face, face);
    screen.faceIndex = record;
}

// "@h": the face changes to another expression of the same character.
void ChangeExpression(Game& game, MessageScreen& screen, std::string_view expression) {
    const int shown = screen.faceIndex;
    if (!screen.face || !ValidStandRecord(game, shown)) return;
    const auto& stands = game.tables.stands;
    const std::int32_t character = stands[shown].character;
    // Records of one character lie side by side, so the search first walks back to the start of
    // the run. With characters 4, 4, 7, 7, 7 and record 3 shown, it starts at 2 and tries 2 to 4.
    int first = shown;
    while (first > 0 && stands[first - 1].character == character)
        --first;
    for (int record = first;
         static_cast<std::size_t>(record) < stands.size() && stands[record].character == character;
         ++record) {
        if (expressionName(stands[record]) != expression) continue;
        // The first match replaces the face by killing it, with no fade between two expressions.
        // If none matches, the shown face stays.
        screen.face->Kill();
        if (game.scene.switchExpression) game.scene.switchExpression(record);
        CreateFace(game, screen, record);
        return;
    }
}

// Ties a text block to the game: it gets the address of the wait word itself, not a copy, and a
// callback for expression changes inside the text. The callback refers to the game and the screen,
// so both must outlive the flow.
TextFlow FlowOf(Game& game, MessageScreen& screen) {
    TextFlow flow;
    flow.wait = &game.wait;
    flow.channels = game.channels;
    flow.sceneRead = game.IsCurrentSceneRead();
    flow.changeExpression = [&game, &screen](std::string_view expression) {
        ChangeExpression(game, screen, expression);
    };
    return flow;
}

void OpenWindow(Game& game, MessageScreen& screen, bool variant) {
    if (!taskManager) return;
    // A window already open stays as it is, and its variant with it; the argument counts only for
    // a new one.
    if (!screen.window) {
        WindowRecord record{.animation = SystemAnimation(game, system_animation::MessageWindow),
                            .x = kMessageWindowX,
                            .y = kMessageWindowY,
                            .motion = variant ? 1 : 0,
                            .opacity = variant ? kVariantOpacity : 256,
                            .immediate = game.config.fastWindows != 0};
        Hold(screen.window, AddNewTask<EasedWindow>(paramOf(&record)));
        screen.variant = variant;
    }
    // The marks are created with the first window and stay when it closes, since they fade by
    // themselves.
    if (!screen.icons) Hold(screen.icons, AddNewTask<MessageIcons>(paramOf(&game)));
}

// Brings the name and its window in line with the message. An empty name removes both, and the
// variant window shows no name at all.
void ShowName(Game& game, MessageScreen& screen, int speaker, std::string_view name) {
    if (name.empty() || screen.variant) {
        RemoveName(screen);
        return;
    }
    if (!screen.nameWindow) {
        WindowRecord record{.animation = SystemAnimation(game, system_animation::NameWindow),
                            .x = kNameWindowX,
                            .y = kNameWindowY,
                            .immediate = game.config.fastWindows != 0};
        Hold(screen.nameWindow, AddNewTask<EasedWindow>(paramOf(&record)));
    }
    // The same name stays as it is shown.
    if (screen.name && as<TextBlock>(screen.name)->source() != name) screen.name->Kill();
    // Relies on Kill having emptied the slot through the holder: a name still here is the same one
    // and needs no new task.
    if (screen.name) return;
    // Centres the name on x 114 by counting 10 pixels per byte: a name of two double-byte
    // characters has 4 bytes and starts at 114 - 20 = 94.
    TextBlockRecord record{.x = kNameLayerX - static_cast<int>(name.size()) * 10 / 2,
                           .y = kNameY,
                           .colour = ColourOf(game, speaker),
                           .kind = text_kind::Name,
                           .speaker = SlotOf(speaker),
                           .text = name};
    Hold(screen.name, AddNewTask<TextBlock>(paramOf(&record)));
}

// Puts a new message in place of the old one, inside the window if there is one, else centred on
// the bare screen. It touches neither the wait word nor the backlog, which lets RestoreLastMessage
// use it too.
void ShowMessage(Game& game, MessageScreen& screen, int speaker, int face, std::string_view name,
                 std::string_view text, int kind = text_kind::Story) {
    if (!taskManager) return;
    // The old text goes before screen.flow is overwritten, because it was given a pointer to that
    // same flow.
    RemoveStory(screen);
    // A face that stays the same from one message to the next is kept, so it does not fade out and
    // in again.
    if (face != screen.faceIndex) RemoveFace(screen);
    screen.flow = FlowOf(game, screen);
    speaker = SlotOf(speaker);
    if (screen.window) {
        TextBlockRecord record{.x = kStoryTextX,
                               .y = kStoryTextY,
                               .colour = ColourOf(game, speaker),
                               .kind = kind,
                               .wrapWidth = kStoryWrapWidth,
                               .speaker = speaker,
                               .text = text,
                               .flow = &screen.flow};
        Hold(screen.story, AddNewTask<TextBlock>(paramOf(&record)));
        ShowName(game, screen, speaker, name);
        // The slot is still taken when the same face carries over, and then nothing is loaded. A
        // negative face means none.
        if (face >= 0 && !screen.face && ValidStandRecord(game, face)) {
            if (game.scene.switchExpression) game.scene.switchExpression(face);
            CreateFace(game, screen, face);
        }
    } else {
        TextBlockRecord record{.x = kBareTextX,
                               .y = kBareTextY,
                               .colour = ColourOf(game, speaker),
                               .kind = kind,
                               .wrapWidth = kBareWrapWidth,
                               .speaker = speaker,
                               .text = text,
                               .centred = true,
                               .flow = &screen.flow};
        auto* block = AddNewTask<TextBlock>(paramOf(&record));
        // The height is known once the block has laid out its text, so it is moved afterwards: a
        // block 100 high starts 50 above the middle line.
        block->SetPosition(kBareTextX, kBareTextMiddle - block->renderSurface().height() / 2);
        Hold(screen.story, block);
    }
    // Remembered for restoring the message and for recolouring it. The speaker is already a colour
    // slot here, and the strings are cut to their fixed sizes.
    screen.last.speaker = speaker;
    screen.last.face = face;
    screen.last.name = BoundedText(name, LastMessage::kNameSize);
    screen.last.text = BoundedText(text, LastMessage::kTextSize);
}

// The backlog keeps the message with its speaker's name on a line of its own.
void AddBacklogEntry(Game& game, int speaker, int face, std::string_view name,
                     std::string_view text) {
    if (name.empty()) return AddToBacklog(game, SlotOf(speaker), face, text);
    // The brackets are converted to GBK because they are joined to GBK text. The entry for a name
    // N and text T is the bracketed name, the line break escape @n, then T.
    std::string entry = platform::gbk("【");
    entry += name;
    entry += platform::gbk("】");
    entry += "@n";
    entry += text;
    AddToBacklog(game, SlotOf(speaker), face, entry);
}

// Rules under every line of the story text that has started to show.
void RuleLines(MessageScreen& screen) {
    const TextBlock* story = screen.Story();
    const auto* window = as<EasedWindow>(screen.window);
    if (!story || !window || window->state != window_state::Shown || !taskManager) return;
    const int revealing = story->RevealingLine();
    for (; screen.ruledLines <= revealing; ++screen.ruledLines) {
        const int bottom = story->LineBottom(screen.ruledLines);
        // A line without a bottom edge is counted as done but gets no rule.
        if (bottom <= 0) continue;
        auto* rule = AddNewTask<LineRule>(bottom + kRuleGap);
        // The empty slot goes into the list first, since Hold records the address of the slot
        // inside it. Adding more rules must therefore leave the earlier slots in place.
        screen.rules.push_back(nullptr);
        Hold(screen.rules.back(), rule);
    }
}

bool PlayerGoesOn(const InputState& input) {
    return (input.left & MousePressed) || (input.triggered & InputFunctionA) || input.wheel < 0;
}

bool VoicePlaying(const Game& game) {
    return game.channels && game.channels->voicePlaying();
}

// The story text's advance, once a frame before the script runs.
void AdvanceText(Game& game, MessageScreen& screen) {
    // The close-window action, when nothing else took it this frame.
    if ((game.frame.actions & ActionBitCloseWindow) && (game.mode & mode::kStoryModes) &&
        screen.window && as<EasedWindow>(screen.window)->state == window_state::Shown &&
        !game.input.flushRequest) {
        HideMessageWindows(game);
        // The present mode is saved before it is overwritten, so that the play can return to it
        // once the windows are back.
        game.previousMode = game.mode;
        game.mode = mode::WindowsHidden;
        return;
    }
    TextBlock* story = screen.Story();
    if (!story) return;
    // Rules are drawn in whatever mode the game is; the advance below is limited to the three
    // playing modes.
    RuleLines(screen);
    if (game.mode != mode::Normal && game.mode != mode::Auto && game.mode != mode::Skip) return;
    // The pending save waits until the script rests on a message, and clearing the flag makes it
    // run once. Without a save attached the flag is cleared all the same.
    if (game.autoSavePending && game.wait == wait::Message) {
        static bool reported = false;
        if (!game.hooks.Attached(HookPoint::AutoSave)) ReportOnce(reported, "the automatic save");
        game.hooks.Run(HookPoint::AutoSave, game);
        game.autoSavePending = false;
    }

    bool autoDue = false;
    if (game.mode == mode::Auto || game.wait == text_wait::AutoMessage) {
        // Time counts from the moment the text starts to show. A voice that has started holds the
        // advance back while the counter runs on, so a line whose time is up moves on as soon as
        // its voice ends.
        if (story->HasStarted()) ++screen.autoCounter;
        if (screen.autoCounter >= AutoAdvanceFrames(story->placed(), game.config.autoWait) &&
            (!story->voiceStarted() || !VoicePlaying(game))) {
            screen.autoCounter = 0;
            autoDue = true;
        }
    }

    const bool skipping = game.mode == mode::Skip || game.frame.skip;
    // Skipping asks for an advance in every frame, without looking at input or voice.
    bool advance = skipping;
    if (!skipping) {
        const bool input = PlayerGoesOn(game.input) && !game.input.flushRequest;
        // A voice mark is counted in hundredths of a second: mark 250 is reached at 2500 ms. If no
        // voice plays the mark counts as reached, so the text cannot hang on it.
        const bool voiceAtMark =
            game.wait == text_wait::VoiceMark &&
            (!VoicePlaying(game) || game.channels->voicePositionMs() >=
                                        static_cast<std::uint32_t>(story->timedMark()) * 10);
        advance = input || voiceAtMark || autoDue;
    }
    // Advance is called just when something asks for it, and any result but 1 leaves the wait as
    // it is.
    if (!advance || story->Advance() != 1) return;
    // Read after Advance, which has access to the same word through the flow and may have changed
    // it.
    const std::uint32_t w = game.wait;
    // The end of a message lets the script run, stops the voice and takes the story text away.
    // Window, name and face stay for the next message to reuse or replace.
    if (w == text_wait::Message || w == text_wait::AutoMessage || w == text_wait::MessageNoSkip) {
        game.wait = wait::Run;
        if (game.channels) game.channels->stopVoice();
        RemoveStory(screen);
    } else if (w == text_wait::Page) {
        // A page wait just ends; the text stays on screen.
        game.wait = wait::Run;
    }
}

// Mode 2: any press brings the windows back.
void StepWindowsHidden(Game& game) {
    MessageScreen& screen = *FindMessageScreen(game);
    const auto* window = as<EasedWindow>(screen.window);
    // Presses are ignored until the window has finished hiding and while a flush is requested,
    // which keeps the press that hid the windows from bringing them back. Without a window there
    // is no motion to wait for.
    if ((window && window->state == window_state::Hiding) || game.input.flushRequest) return;
    const InputState& in = game.input;
    const bool pressed = (in.left & MousePressed) || (in.right & MousePressed) ||
                         (in.middle & MousePressed) || (in.triggered & InputFunctionKeys) ||
                         (game.frame.actions & ActionBitCloseWindow);
    if (!pressed) return;
    ShowMessageWindows(game);
    game.mode = mode::WindowsReshowing;
    if (game.channels) game.channels->playSystemEffect(kShowWindowsSound);
}

// Mode 4: once the window shows again, back to where the play was.
void StepWindowsReshowing(Game& game) {
    MessageScreen& screen = *FindMessageScreen(game);
    const auto* window = as<EasedWindow>(screen.window);
    // The mode is kept while the window still opens, so the play does not go on behind it.
    if ((window && window->state == window_state::Opening) || game.input.flushRequest) return;
    // The script's pictures come back with the windows (the choice, the map and the day
    // window will too, once they are there).
    if (ScriptPictures* pictures = FindScriptPictures(game)) pictures->ShowAgain(game);
    game.modes.Return(game);
}

} // namespace

// The wait grows with the length of the text and shrinks as autoWait nears kInstantSpeed. With 40
// characters placed and a difference of 10 it is 140 * 10 / 20 + 1 = 71 frames; with no difference
// it is 1.
int AutoAdvanceFrames(int placed, int autoWait) {
    return (placed + 100) * (kInstantSpeed - autoWait) / 20 + 1;
}

// Cuts the text to size - 1 bytes, leaving room for a terminator, without splitting a double-byte
// character or an @ escape. With size 6, two single bytes followed by three double-byte characters
// give 4 bytes, as the next character would end at 6.
std::string BoundedText(std::string_view text, std::size_t size) {
    if (size == 0) return {};
    std::size_t kept = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length =
            text[at] == '@' ? EscapeLength(text, at) : platform::gbkCharLength(text, at);
        // A lead byte without its second byte is left out with what follows.
        if (length == 1 && platform::isGbkLeadByte(static_cast<std::uint8_t>(text[at]))) break;
        if (at + length > size - 1) break;
        at += length;
        kept = at;
    }
    return std::string(text.substr(0, kept));
}

// Shows a remembered message again through the usual path, with the kind StoryAtOnce in place of
// Story. The wait word is left to the caller.
void RestoreLastMessage(Game& game, const LastMessage& message, bool variant) {
    MessageScreen* screen = FindMessageScreen(game);
    if (!screen) return;
    OpenWindow(game, *screen, variant);
    ShowMessage(game, *screen, message.speaker, message.face, message.name, message.text,
                text_kind::StoryAtOnce);
}

void HideMessageWindows(Game& game) {
    MessageScreen* screen = FindMessageScreen(game);
    if (!screen) return;
    // Action3 hides the tasks but leaves them in their slots, unlike Action1, which closes them
    // for good. The marks are not in the list: they watch the mode and the window's state
    // themselves.
    for (Task* task :
         {screen->window, screen->nameWindow, screen->story, screen->name, screen->face})
        if (task) task->Action3();
    for (Task* rule : screen->rules)
        if (rule) rule->Action3();
    game.hooks.Run(HookPoint::WindowsHidden, game);
    // The press that hid the windows does not show them again.
    game.input.flushRequest = true;
}

void ShowMessageWindows(Game& game) {
    MessageScreen* screen = FindMessageScreen(game);
    if (!screen) return;
    // The same tasks that HideMessageWindows hid; the two lists have to match, or a part would
    // stay hidden.
    for (Task* task :
         {screen->window, screen->nameWindow, screen->story, screen->name, screen->face})
        if (task) task->Action2();
    for (Task* rule : screen->rules)
        if (rule) rule->Action2();
    game.hooks.Run(HookPoint::WindowsShown, game);
}

MessageScreen* FindMessageScreen(const Game& game) {
    return game.Find<MessageScreen>();
}

void RegisterMessageScreen(Game& game) {
    // The handlers below capture this one screen by reference, so it has to stay at its address as
    // long as they are registered.
    MessageScreen& screen = game.Keep<MessageScreen>();
    game.scene.messageWindowShown = [&screen] { return screen.window != nullptr; };
    game.commands.Register(kOpenWindow, [&screen](Game& g, const CommandCall& c) {
        OpenWindow(g, screen, c[0] != 0);
        // The script rests until the window's opening motion is over.
        g.wait = wait::WindowShown;
        return 0;
    });
    game.commands.Register(kCloseWindow, [&screen](Game& g, const CommandCall&) {
        // The text is let go at once, but the window keeps its slot while it closes, because
        // WindowGone waits for that slot to become empty.
        RemoveText(screen);
        if (screen.window) screen.window->Action1();
        g.wait = wait::WindowGone;
        return 0;
    });
    game.commands.Register(kShowMessage, [&screen](Game& g, const CommandCall& c) {
        // Set before the text is created, so that a wait the new text writes through its flow is
        // not overwritten.
        g.wait = wait::Message;
        screen.autoCounter = 0;
        ShowMessage(g, screen, c[0], c[1], c.Text(2), c.Text(3));
        AddBacklogEntry(g, c[0], c[1], c.Text(2), c.Text(3));
        return 0;
    });
    game.commands.Register(kAppendText, [&screen](Game& g, const CommandCall& c) {
        g.wait = wait::Message;
        if (TextBlock* story = screen.Story()) story->Append(c.Text(0));
        // The backlog's newest entry grows as well, so it keeps the whole message and not just its
        // first part.
        BacklogOf(g).AppendToNewest(c.Text(0));
        screen.autoCounter = 0;
        return 0;
    });
    game.commands.Register(kClearMessage, [&screen](Game&, const CommandCall&) {
        RemoveText(screen);
        return 0;
    });
    game.commands.Register(kWaitForMessage, [&screen](Game& g, const CommandCall&) {
        g.wait = wait::Message;
        screen.autoCounter = 0;
        return 0;
    });
    game.waits.Register(wait::WindowShown, [&screen](Game&) {
        const auto* window = as<EasedWindow>(screen.window);
        // A missing window counts as shown, otherwise the script would wait for one that never
        // opens.
        return !window || window->state == window_state::Shown;
    });
    game.waits.Register(wait::WindowGone, [&screen](Game&) { return screen.window == nullptr; });
    // Opened by the controls (the close-window action or its button): the windows go.
    game.modes.Register(mode::WindowsHidden, {.open = [](Game& g) { HideMessageWindows(g); },
                                              .step = StepWindowsHidden});
    // Opened by a screen that closes (the backlog, the menus): the windows come back.
    game.modes.Register(mode::WindowsReshowing, {.open = [](Game& g) { ShowMessageWindows(g); },
                                                 .step = StepWindowsReshowing});
    game.hooks.Attach(HookPoint::TextAdvance, [&screen](Game& g) { AdvanceText(g, screen); });
    // A scene's end clears the screen as the close command does, but sets no wait.
    game.hooks.Attach(HookPoint::SceneEnd, [&screen](Game&) {
        screen.autoCounter = 0;
        RemoveText(screen);
        if (screen.window) screen.window->Action1();
    });
    game.hooks.Attach(HookPoint::NewPlay, [&screen](Game& g) {
        g.autoSavePending = false;
        screen.last = {};
    });
    // A new face, effect, style or colour shows on the message already there.
    game.hooks.Attach(HookPoint::TextStyleChanged, [&screen](Game& g) {
        // The colour comes from the last message's speaker, and both the story text and the name
        // take it.
        const Pixel colour = ColourOf(g, screen.last.speaker);
        for (Task* text : {screen.story, screen.name})
            if (text) as<TextBlock>(text)->SetColour(colour);
    });
}

} // namespace tavolle
