// tavolle-kit audio: checks sound files the way the game reads them.

#include "platform/files.h"
#include "sound/sound_file.h"
#include "sound/wav_writer.h"
#include "tools/kit/subcommand.h"

#include <iostream>

namespace tavolle::kit {
namespace {

// Decodes one sound file and writes its PCM out as a WAV, then prints a line about what was found.
// The words go from run through the action table to decode, which reads the whole input, probes it
// as a static or a streamed sound, and writes the result. A bad command line, an unreadable input
// or an undecodable sound ends the work before the output is touched.
constexpr std::string_view kUsage =
    "usage: tavolle-kit audio decode IN -o OUT.wav [--streamed]\n"
    "\n"
    "decode  decodes IN with the game's own probing and decoders (WAV in PCM, Ogg Vorbis,\n"
    "        WAV in MS-ADPCM, tried in that order) and writes the PCM as a plain WAV file;\n"
    "        --streamed probes as music is streamed (WAV or Ogg Vorbis, no MS-ADPCM)\n";

// Declared early because kAudio holds its address, while run itself needs kAudio.
int run(Args args);
const Subcommand kAudio{"audio", "decode sounds the way the game does", kUsage, run};

int decode(Args args) {
    std::string error;
    const auto words = splitWords(args, {"-o"}, {"--streamed"}, error);
    if (!words) return usageError(kAudio, error);
    if (words->files.size() != 1 || !words->value("-o"))
        return usageError(kAudio, "decode needs IN and -o OUT.wav");
    const std::string& in = words->files[0];
    const std::string out = *words->value("-o");
    const SoundUse use = words->flag("--streamed") ? SoundUse::Streamed : SoundUse::Static;

    const auto bytes = platform::readWholeFileHost(in);
    if (!bytes) return fail("cannot read '" + in + "'");

    const auto sound = decodeSoundFile(*bytes, use);
    if (!sound) {
        return fail("'" + in + "' is not a sound the game can " +
                    (use == SoundUse::Streamed ? "stream" : "play") + " (WAV in PCM" +
                    (use == SoundUse::Streamed ? "" : " or MS-ADPCM") + ", Ogg Vorbis)");
    }
    const platform::PcmFormat format = sound->format.pcm();
    if (!platform::writeFileAtomicHost(out, wavFile(format, sound->pcm)))
        return fail("cannot write '" + out + "'");
    // A frame is one block, a sample for each channel: 16-bit stereo has 4-byte blocks, so 176400
    // bytes print as 44100 frames. The announced length stands beside the decoded size so that a
    // sound that decodes short shows up.
    std::cout << in << ": " << sound->formatName << ", " << format.channels << " channel(s), "
              << format.sampleRate << " Hz, " << format.bitsPerSample << " bits, "
              << sound->pcm.size() / format.blockSize() << " frames (" << sound->pcm.size()
              << " of " << sound->decodedLength << " announced bytes)\n";
    return 0;
}

constexpr Action kActions[] = {{"decode", decode}};
int run(Args args) {
    return runAction(kAudio, args, kActions);
}

const Registration registration{kAudio};

} // namespace
} // namespace tavolle::kit
