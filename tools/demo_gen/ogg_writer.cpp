/*
 * Turns interleaved float samples into a complete Ogg Vorbis stream in memory. Samples enter the
 * analysis state in chunks, come out as blocks, pass the bitrate stage as packets, and leave the
 * Ogg stream as pages that are appended to the result. The three header packets have to go in
 * before the first audio packet.
 */
#include "tools/demo_gen/ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstring>

namespace tavolle::demo {
namespace {

void append(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// The encoder's state, released in reverse order of creation.
struct Encoder {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    // Set once dsp, block and stream are initialised. When the encoder refuses the format,
    // encodeOgg returns before that, and the destructor must not clear them.
    bool analysis = false;
    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        if (analysis) {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
};

} // namespace

std::vector<std::uint8_t> encodeOgg(const std::vector<float>& samples, int channels, int rate,
                                    float quality, const std::vector<OggComment>& comments,
                                    std::uint32_t serial) {
    Encoder e;
    if (vorbis_encode_init_vbr(&e.info, channels, rate, quality) != 0) return {};
    for (const OggComment& c : comments)
        vorbis_comment_add_tag(&e.comment, c.tag.c_str(), c.value.c_str());
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    ogg_stream_init(&e.stream, int(serial));
    e.analysis = true;

    std::vector<std::uint8_t> out;
    ogg_packet header, commentPacket, codebooks;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &header, &commentPacket, &codebooks);
    ogg_stream_packetin(&e.stream, &header);
    ogg_stream_packetin(&e.stream, &commentPacket);
    ogg_stream_packetin(&e.stream, &codebooks);
    ogg_page page;
    // A flush also gives out pages that are not full, so the headers end their page and the audio
    // begins on a fresh one, as the format requires.
    while (ogg_stream_flush(&e.stream, &page))
        append(out, page);

    const std::size_t frames = samples.size() / std::size_t(channels);
    constexpr std::size_t kChunk = 4096;
    // 10000 frames go in as 4096, 4096, 1808 and then 0. The empty last round makes the encoder
    // release what it still holds, so the loop may end only after draining it.
    for (std::size_t done = 0;;) {
        const std::size_t n = std::min(kChunk, frames - done);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&e.dsp, int(n));
            // The library takes one array per channel, so the interleaved samples are separated
            // here.
            for (std::size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = std::clamp(
                        samples[(done + i) * std::size_t(channels) + std::size_t(c)], -1.f, 1.f);
        }
        vorbis_analysis_wrote(&e.dsp, int(n)); // 0 marks the end of the stream
        done += n;
        while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
            vorbis_analysis(&e.block, nullptr);
            vorbis_bitrate_addblock(&e.block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&e.dsp, &packet)) {
                ogg_stream_packetin(&e.stream, &packet);
                while (ogg_stream_pageout(&e.stream, &page))
                    append(out, page);
            }
        }
        if (n == 0) break;
    }
    while (ogg_stream_flush(&e.stream, &page))
        append(out, page);
    return out;
}

} // namespace tavolle::demo
