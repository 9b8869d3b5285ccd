/*
 * Checks the names in a parsed table against the archive sets and gathers a message for each
 * fault. checkNames() first replaces loop points given as comment names by the numbers in the
 * tracks, then sends each given record to the check for its table. Those checks rest on present(),
 * which looks a name up in one set; music and standing pictures are opened as well, since a file
 * that exists may still be unusable.
 */
#include "tools/tables/table_check.h"

#include "graphics/animation.h"
#include "platform/gbk.h"
#include "resources/file_stream.h"
#include "sound/decoder_probe.h"
#include "tools/tables/ogg_tags.h"

#include <charconv>

#include <cstdio>

namespace tavolle::tables {
namespace {

class Checker {
  public:
    Checker(const ArchiveSets& sets, std::vector<std::string>& problems)
        : sets_(sets), problems_(problems) {}

    // True when the name is in the set; otherwise one problem for the record.
    bool present(int record, const ArchiveSet& set, const std::string& name,
                 std::string_view what) {
        // An empty name means that the field is not used, which is no problem here; required
        // fields are checked when the source is parsed.
        if (name.empty() || set.findEntry(name)) return true;
        report(record, std::string(what) + " '" + platform::gbkToUtf8(name) +
                           "' is not in the archives of the " + setName(set) + " set");
        return false;
    }

    // The loop point from the track's comment of that name.
    void loopFromTag(int record, MusicRecord& r, const std::string& tag) {
        // Each step passes an empty result on, so an entry that cannot be decoded, a track without
        // the comment and a text that is no number all end in the same message.
        const ArchiveEntry* entry = sets_.main.findEntry(r.fileName);
        const auto bytes = entry ? sets_.main.decodeEntry(*entry) : std::nullopt;
        const auto value = bytes ? oggTag(*bytes, tag) : std::nullopt;
        // Stays -1 if no number is read. A negative number in the comment is refused as well.
        std::int32_t frames = -1;
        if (!value ||
            std::from_chars(value->data(), value->data() + value->size(), frames).ec !=
                std::errc() ||
            frames < 0) {
            report(record, "the music '" + platform::gbkToUtf8(r.fileName) + "' has no comment " +
                               tag + " with a loop point in sample frames");
            return;
        }
        r.loopPoint = frames;
    }

    void music(int record, const MusicRecord& r) {
        if (!present(record, sets_.main, r.fileName, "the music")) return;
        // Declared before the decoder opened on it, so it is destroyed after it.
        FileStream stream;
        std::unique_ptr<AudioDecoder> decoder;
        if (stream.openEntry(sets_.main, r.fileName))
            decoder = openDecoder(stream, SoundUse::Streamed);
        if (!decoder) {
            report(record, "the music '" + platform::gbkToUtf8(r.fileName) +
                               "' is not a sound the game can stream");
            return;
        }
        // The decoded length is in bytes and a loop point in frames: 400000 bytes in blocks of 4
        // are 100000 frames, so 99999 is the last valid loop point. The lower bound of 1 avoids a
        // division by zero.
        const std::uint32_t frames =
            decoder->decodedLength() / std::max<std::uint16_t>(decoder->format().blockSize, 1);
        if (r.loopPoint >= 0 && static_cast<std::uint32_t>(r.loopPoint) >= frames)
            report(record, "the loop point " + std::to_string(r.loopPoint) +
                               " lies beyond the end of '" + platform::gbkToUtf8(r.fileName) +
                               "' (" + std::to_string(frames) + " frames)");
    }

    void thumbnails(int record, const AlbumRecord& r) {
        for (std::int32_t visual : r.visuals) {
            // A negative number is an empty place.
            if (visual < 0) continue;
            char name[32];
            // Padded to three digits: visual 7 is looked up as "Thum_007.bmp".
            std::snprintf(name, sizeof name, "Thum_%03d.bmp", static_cast<int>(visual));
            present(record, sets_.thumbnail, name, "the thumbnail");
        }
    }

    void stand(int record, const StandRecord& r) {
        present(record, sets_.stand, r.mask, "the mask");
        present(record, sets_.face, r.face, "the face");
        present(record, sets_.stand, r.overlay, "the overlay");
        // Without a body, or with one already reported as absent, there is no header to read a
        // sheet name from.
        if (r.body.empty() || !present(record, sets_.stand, r.body, "the body animation")) return;
        // The sheet is named in the animation's header, read as the game reads it.
        const auto file = Animation::ReadFile(sets_.stand, r.body);
        const auto sheet = file ? Animation::SheetName(*file) : std::nullopt;
        if (!sheet) {
            report(record, "the body '" + platform::gbkToUtf8(r.body) + "' is not an animation");
            return;
        }
        present(record, sets_.stand, *sheet, "the sheet of its body");
    }

  private:
    void report(int record, const std::string& message) {
        problems_.push_back("record " + std::to_string(record) + ": " + message);
    }
    std::string setName(const ArchiveSet& set) const {
        // Compares addresses, so the set passed must be a member of sets_ itself and not a copy;
        // whatever matches none of these is called main.
        if (&set == &sets_.stand) return "stand";
        if (&set == &sets_.face) return "face";
        if (&set == &sets_.thumbnail) return "thumbnail";
        if (&set == &sets_.voice) return "voice";
        return "main";
    }

    const ArchiveSets& sets_;
    std::vector<std::string>& problems_;
};

} // namespace

std::vector<std::string> checkNames(TableSource& source, const ArchiveSets& sets) {
    std::vector<std::string> problems;
    Checker check(sets, problems);
    DataTables& t = *source.records;
    // Must run before the loop below, as music() compares the loop point with the track's length.
    // A track that is not in the archives is passed over here, because music() reports it.
    for (const auto& [row, tag] : source.loopTags)
        if (sets.main.findEntry(t.music[row].fileName)) check.loopFromTag(row, t.music[row], tag);
    // Just the records the source gave; the others hold the empty filling and name nothing.
    for (int i : source.given) {
        switch (source.table) {
        case Table::Music:
            check.music(i, t.music[i]);
            break;
        case Table::Albums:
            check.thumbnails(i, t.albums[i]);
            break;
        case Table::Scenes:
            check.thumbnails(i, t.scenes[i]);
            break;
        case Table::Visuals:
            check.present(i, sets.main, t.visuals[i].image, "the picture");
            check.present(i, sets.main, t.visuals[i].overlay, "the overlay");
            break;
        case Table::Stands:
            check.stand(i, t.stands[i]);
            break;
        case Table::Events:
            check.present(i, sets.main, t.events[i].script, "the script");
            break;
        }
    }
    return problems;
}

} // namespace tavolle::tables
