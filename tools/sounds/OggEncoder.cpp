/*
 * Encodes an interleaved float buffer to an Ogg Vorbis file. Samples go in chunks through the
 * Vorbis analysis, which yields packets; the Ogg stream gathers the packets into pages, and
 * writePage puts these in the file. The three header packets must come first, and a final write of
 * zero samples closes the stream. Output goes to a temporary file that takes the target name only
 * after everything was written, while VorbisState frees the library's state on success and on
 * exceptions.
 */
#include "sounds/OggEncoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace tools::sounds {

namespace {

// Releases the encoder state whatever path the encoding takes.
struct VorbisState {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    // The two flags record which of the later set-up steps were reached, so that the destructor
    // clears only what was initialised. info and comment need none, as the constructor sets them
    // up.
    bool analysis = false;
    bool streamOpen = false;
    VorbisState() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    // Clears in reverse order of set-up: the block belongs to the dsp state, and that refers to
    // info, which therefore goes last.
    ~VorbisState() {
        if (streamOpen)
            ogg_stream_clear(&stream);
        if (analysis) {
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
};

// A page only points into memory of the ogg stream, so it must be written before the stream is
// asked for the next page. Write errors are not reported here but stay set on `out` until write
// checks it.
void writePage(std::ofstream& out, const ogg_page& page) {
    out.write(reinterpret_cast<const char*>(page.header), page.header_len);
    out.write(reinterpret_cast<const char*>(page.body), page.body_len);
}

}  // namespace

void OggEncoder::write(const std::string& path, const Buffer& buffer, float quality) {
    VorbisState v;
    if (vorbis_encode_init_vbr(&v.info, buffer.channels, buffer.rate, quality) != 0)
        throw std::runtime_error("vorbis encoder refused the format for " + path);
    vorbis_comment_add_tag(&v.comment, "ENCODER", "Glimmerfall 2 sound tool");
    vorbis_analysis_init(&v.dsp, &v.info);
    vorbis_block_init(&v.dsp, &v.block);
    v.analysis = true;
    // A fixed serial number keeps the output identical from build to build.
    ogg_stream_init(&v.stream, 0x47463200);
    v.streamOpen = true;

    // The target path is touched only by the rename at the end, so an encoding that fails halfway
    // leaves an existing file there as it was.
    const std::string temp = path + ".part";
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out)
        throw std::runtime_error("cannot write " + temp);

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&v.dsp, &v.comment, &header, &headerComment, &headerCode);
    // Vorbis requires this order: identification, comment, then set-up header with the codebooks.
    ogg_stream_packetin(&v.stream, &header);
    ogg_stream_packetin(&v.stream, &headerComment);
    ogg_stream_packetin(&v.stream, &headerCode);
    ogg_page page;
    // Flush, unlike pageout, also emits pages that are not full. That ends the headers on a page
    // of their own, so the audio starts on a fresh one as the format demands.
    while (ogg_stream_flush(&v.stream, &page) != 0)
        writePage(out, page);

    const std::size_t frames = buffer.frames();
    constexpr std::size_t CHUNK = 4096;
    std::size_t at = 0;
    bool eos = false;
    bool finished = false;
    while (!finished) {
        // `at` never passes frames, so the subtraction can't wrap. 10000 frames go in as 4096,
        // 4096 and 1808, and the next pass gets 0; an empty buffer reaches 0 at once and still
        // closes its stream.
        const std::size_t n = std::min(CHUNK, frames - at);
        if (n == 0) {
            vorbis_analysis_wrote(&v.dsp, 0);  // end of stream: the encoder flushes the rest
            finished = true;
        } else {
            float** in = vorbis_analysis_buffer(&v.dsp, static_cast<int>(n));
            // Vorbis wants one array per channel, so the interleaved samples are split: in stereo,
            // frame 5 of channel 1 comes from index 11.
            for (std::size_t f = 0; f < n; ++f)
                for (int c = 0; c < buffer.channels; ++c)
                    in[c][f] = buffer.data[(at + f) * static_cast<std::size_t>(buffer.channels) +
                                           static_cast<std::size_t>(c)];
            vorbis_analysis_wrote(&v.dsp, static_cast<int>(n));
            at += n;
        }
        // One chunk may yield no block or several, since the encoder keeps samples back as
        // look-ahead. All that are ready are taken out before more samples go in.
        while (vorbis_analysis_blockout(&v.dsp, &v.block) == 1) {
            // The packet argument is null because packets are collected from the bitrate layer
            // below.
            vorbis_analysis(&v.block, nullptr);
            vorbis_bitrate_addblock(&v.block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&v.dsp, &packet) == 1) {
                ogg_stream_packetin(&v.stream, &packet);
                // pageout returns a page once enough data has gathered, or when the packet marked
                // as the last has gone in. The eos flag then stops any further paging.
                while (!eos && ogg_stream_pageout(&v.stream, &page) != 0) {
                    writePage(out, page);
                    if (ogg_page_eos(&page))
                        eos = true;
                }
            }
        }
    }
    while (!eos && ogg_stream_flush(&v.stream, &page) != 0)
        writePage(out, page);
    // Closing pushes out what is still buffered, so a full disk may show up only here; the check
    // has to come after it and before the rename.
    out.close();
    if (!out)
        throw std::runtime_error("write failed: " + temp);
    if (std::rename(temp.c_str(), path.c_str()) != 0)
        throw std::runtime_error("cannot rename " + temp + " to " + path);
}

}  // namespace tools::sounds
