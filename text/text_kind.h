#pragma once
// Text kinds: what a text block is used for fixes its metrics and part of its behaviour. Each
// kind is one bit; a block has exactly one.

namespace tavolle {

namespace text_kind {
inline constexpr int Story = 1;       // the story text, revealed at the configured speed
inline constexpr int StoryAtOnce = 2; // the story text shown at once (after a load)
inline constexpr int Name = 4;        // the speaker's name, choice items
inline constexpr int Backlog = 8;
inline constexpr int Caption = 16;      // save-slot captions, help chips
inline constexpr int Information = 32;  // the information line
inline constexpr int LargeCaption = 64; // save-slot large captions
inline constexpr int MediumCaption = 128;
inline constexpr int MenuText = 256; // save menu and event sheet texts
inline constexpr int ConfigLabel = 512;
inline constexpr int MessageBox = 1024;
} // namespace text_kind

// A reveal speed of 32 shows every character at once.
inline constexpr int kInstantSpeed = 32;

struct TextMetrics {
    int charWidth = 0; // a double-byte character's width; a single byte takes half
    int lineHeight = 0;
    int lineGap = 0;
    int fadeFrames = 1; // each character's fade-in
    int layer = 4;
};

// The metrics of a kind; all zero for a value that is no kind.
TextMetrics MetricsOf(int kind);

// Kinds 1, 2 and 8 follow speaker quotes with their indent and take "@s".
constexpr bool IsStoryLike(int kind) {
    return kind == text_kind::Story || kind == text_kind::StoryAtOnce || kind == text_kind::Backlog;
}
// The kinds whose lines can be centred.
constexpr bool CanCentre(int kind) {
    return kind == text_kind::Story || kind == text_kind::StoryAtOnce ||
           kind == text_kind::MessageBox;
}
// The kinds drawn with the text layer's shake.
constexpr bool IsShaken(int kind) {
    return kind == text_kind::Story || kind == text_kind::StoryAtOnce || kind == text_kind::Name;
}

} // namespace tavolle
