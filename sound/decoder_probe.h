#pragma once
// Probing: which decoder a sound file needs. A static sound tries the WAV decoder, then Ogg
// Vorbis, then MS-ADPCM; a streamed sound only the first two. After each failed try the
// stream is put back where it was.

#include "sound/audio_decoder.h"

#include <memory>
#include <vector>

namespace tavolle {

enum class SoundUse { Static, Streamed };

// The first decoder that opens the stream, or nullptr when none does.
[[nodiscard]] std::unique_ptr<AudioDecoder> openDecoder(FileStream& stream, SoundUse use);

// Reads the decoder's whole output; the result holds only the bytes really decoded (at
// most the decoded length), so an overstated length costs no memory.
std::vector<std::uint8_t> decodeAll(AudioDecoder& decoder);

} // namespace tavolle
