/*
 * Shows the name of a music track with a symbol beside it when the track starts. The hook set by
 * RegisterMusicTitle closes the title on show and adds a new MusicTitle task; its first Update
 * makes the two texts, and later ones slide them and bob the symbol until the lifetime is over.
 * MusicTitleState names the current title, so that others, such as the backlog when it opens, can
 * close it.
 */
#include "screens/backlog/music_title.h"

#include "game/game.h"
#include "persist/config.h"
#include "persist/game_state.h"
#include "platform/gbk.h"
#include "resources/data_tables.h"
#include "sound/channels/sound_channels.h"
#include "tasks/task_manager.h"
#include "text/text_block.h"

#include <string>

namespace tavolle {
namespace {

constexpr Pixel kCyan = 0x00FFFF;
constexpr int kWrapWidth = 800;
constexpr int kSpeakerSlot = 2;
// The title's right edge and the width of a byte of it; the symbol stands before it.
constexpr int kRightEdge = 730;
// Counted per byte of the GBK title, so a two-byte character takes 14 pixels.
constexpr int kByteWidth = 7;
constexpr int kSymbolGap = 16;
constexpr int kTitleY = 4, kSymbolY = 3;
// The slide's length in pixels; the title rests 18 pixels right of the symbol.
constexpr int kSlide = 32;
constexpr int kTitleOffset = 18;

struct MusicTitleState {
    MusicTitle* shown = nullptr;
};

// The symbol bobs on these half-frames: down one pixel, or up one.
bool BobsDown(int h) {
    return h == 16 || h == 17 || h == 23 || h == 26 || h == 27 || h == 33;
}
bool BobsUp(int h) {
    return h == 19 || h == 20 || h == 21 || h == 29 || h == 30 || h == 31;
}

TextBlock* MakeText(std::string_view text, int x, int y) {
    const TextBlockRecord record{.x = x,
                                 .y = y,
                                 .colour = kCyan,
                                 .kind = text_kind::Information,
                                 .wrapWidth = kWrapWidth,
                                 .speaker = kSpeakerSlot,
                                 .text = text};
    return AddNewTask<TextBlock>(paramOf(&record));
}

} // namespace

void MusicTitle::Create(TaskParam param) {
    game_ = recordOf<Game>(param);
}

// The texts are made on the first frame: the music command that started the track records it
// for slot A after the channel started it.
void MusicTitle::MakeTexts() {
    // Set before the checks, so a track without a title is not looked up again on each frame.
    made_ = true;
    const int track = game_->state.musicTrackA;
    if (track < 0 || track >= kMusicTrackCount) return;
    const std::size_t row = static_cast<std::size_t>(
        game_->config.originalMusic == 0 ? track + kArrangedMusicRow : track);
    if (row >= game_->tables.music.size()) return;
    const std::string& title = game_->tables.music[row].title;
    if (title.empty()) return;
    // The text is placed by its left edge, so a longer title starts further left: 20 bytes give
    // 730 - 140 = 590, and the symbol stands at 574.
    const int x = kRightEdge - kByteWidth * static_cast<int>(title.size());
    baseX_ = x - kSymbolGap;
    symbolY_ = kSymbolY;
    if (TextBlock* block = MakeText(title, x, kTitleY)) {
        block->holder = &title_;
        title_ = block;
    }
    if (TextBlock* block = MakeText(platform::gbk("∮"), baseX_, kSymbolY)) {
        block->holder = &symbol_;
        symbol_ = block;
    }
}

int MusicTitle::titleX() const {
    return title_ ? title_->x : 0;
}

int MusicTitle::symbolX() const {
    return symbol_ ? symbol_->x : 0;
}

void MusicTitle::Update() {
    if (killed) return; // closed before its first frame: it makes nothing
    if (!made_) MakeTexts();
    if (stepsLeft_ > 0) {
        // The step shrinks by one each frame, so the slide starts fast and slows to a stop. The
        // symbol below uses the same progress, which keeps the two together.
        progress_ += stepsLeft_;
        --stepsLeft_;
        if (title_)
            title_->SetPosition(baseX_ + kTitleOffset + progress_ * kSlide / kDivisor, kTitleY);
    }
    const int h = frames_ / 2;
    if (BobsDown(h)) ++symbolY_;
    if (BobsUp(h)) --symbolY_;
    if (h == 128) stepsLeft_ = 0;
    if (symbol_) symbol_->SetPosition(baseX_ + progress_ * kSlide / kDivisor, symbolY_);
    if (++frames_ >= kLifetime) Action1();
}

// The texts are let go, not killed: they get their own Action1 and outlive this task. Their holder
// is cleared first, as it points into this object, and the emptied pointers keep Kill from
// touching them.
void MusicTitle::Action1() {
    for (Task** text : {&title_, &symbol_}) {
        if (*text) {
            static_cast<TextBlock*>(*text)->holder = nullptr;
            (*text)->Action1();
        }
        *text = nullptr;
    }
    Kill();
}

// Texts still held, as when the title is killed without Action1, go with it. The state is cleared
// only if it still names this title.
void MusicTitle::Kill() {
    for (Task* text : {title_, symbol_})
        if (text) text->Kill();
    if (game_) {
        if (auto* state = game_->Find<MusicTitleState>(); state && state->shown == this)
            state->shown = nullptr;
    }
    Task::Kill();
}

MusicTitle* ShownMusicTitle(const Game& game) {
    const auto* state = game.Find<MusicTitleState>();
    return state ? state->shown : nullptr;
}

void CloseMusicTitle(Game& game) {
    if (MusicTitle* title = ShownMusicTitle(game)) title->Action1();
}

void RegisterMusicTitle(Game& game) {
    MusicTitleState& state = game.Keep<MusicTitleState>();
    // The hook keeps a reference to the state, which must therefore stay in place as long as the
    // hook is set.
    game.scene.musicStarted = [&game, &state] {
        // The old title is closed even if no new one follows; otherwise it would go on naming a
        // track that has been replaced.
        CloseMusicTitle(game);
        const bool titleScreen = game.title.present && game.title.present();
        if (!game.config.musicTitleDisplay || titleScreen || !taskManager) return;
        state.shown = AddNewTask<MusicTitle>(paramOf(&game));
    };
}

} // namespace tavolle
