// The movie player on arbitrary bytes: opened, played a few seconds with its sound, drawn
// scaled, sought into and played on.

#include "platform/audio_offline.h"
#include "platform/fakes/fake_clock.h"
#include "platform/movie_player.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavolle::platform;
    FakeClock clock;
    OfflineAudioOutput output;
    auto player = FfmpegMovieSystem().createPlayer(output.mixer(), false, clock);
    if (!player->open(MovieSource::memory({data, data + size}))) return 0;
    std::vector<std::uint32_t> target(200 * 150);
    player->play();
    for (int frame = 0; frame < 240 && !player->finished(); ++frame) {
        output.render(735);
        clock.advance(16);
        player->update();
        player->draw({target.data(), 200, 150, 200});
        if (frame == 60) player->seek(movieUnitsForMs(500));
    }
    return 0;
}
