// Story texts as a damaged script could hand them over: every escape, cut anywhere, in every
// text kind, laid out run by run and revealed; nothing may be read past the text's end, no
// line may loop, and every glyph's cell must lie in the block's render surface.

#include "persist/config.h"
#include "text/text_block.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavolle;
    if (size < 2 || size > 2048) return 0;
    static bool configured = (SetConfigDefaults(config), true);
    (void)configured;
    static PlainGlyphHost host;
    glyphHost = &host;
    host.skipMode = data[0] & 0x80;
    static constexpr int kinds[] = {text_kind::Story,   text_kind::StoryAtOnce,
                                    text_kind::Name,    text_kind::Backlog,
                                    text_kind::Caption, text_kind::MessageBox};
    std::uint32_t wait = text_wait::Message;
    TextFlow flow{.wait = &wait};
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
    TextBlockRecord record{.x = 154,
                           .y = 432,
                           .kind = kinds[data[0] % std::size(kinds)],
                           .wrapWidth = (data[1] & 1) ? 640 : data[1] * 4,
                           .speaker = data[1] >> 3,
                           .text = text.substr(0, text.size() / 2),
                           .centred = (data[1] & 2) != 0,
                           .flow = &flow};
    TextBlock block;
    block.Create(paramOf(&record));
    block.Append(text.substr(text.size() / 2));
    // Each Advance completes or lays out a run that consumes at least an escape: the text is
    // exhausted in fewer steps than it has bytes.
    int steps = 0;
    while (block.Advance() != 1)
        if (++steps > 2 * static_cast<int>(size) + 4) std::abort();
    const Surface& surface = block.renderSurface();
    for (const auto& glyph : block.glyphs()) {
        glyph->Update();
        if (const Cel* cel = glyph->cel()) {
            const Rect& r = cel->source();
            if (r.left < 0 || r.top < 0 || r.right > surface.width() || r.bottom > surface.height())
                std::abort();
        }
    }
    block.Destroy();
    glyphHost = nullptr;
    return 0;
}
