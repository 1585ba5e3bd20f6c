/*
 * Decodes a still or animated PNG strictly, answering an empty string on success and otherwise a
 * message for the first thing it refuses. DecodePng walks the chunks once, checking them and
 * gathering compressed data by frame. Then each frame in turn goes through Inflate, Unfilter and
 * Composite, on a canvas carried over from the frame before. Results are appended to out as they
 * are found, so it has to start fresh, and after a failure it holds what was read up to then.
 */
#include "support/png_decoder.h"

#include <zlib.h>

#include <cstdlib>
#include <map>

namespace {

std::uint32_t BigEndian(const std::uint8_t* p) {
  // Each byte is widened before its shift, since a byte of 0x80 or more shifted by 24 would not
  // fit an int. The caller makes sure that four bytes can be read.
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::vector<std::uint8_t> Inflate(const std::vector<std::uint8_t>& data, std::string& error) {
  std::vector<std::uint8_t> out;
  z_stream z{};
  if (inflateInit(&z) != Z_OK) {
    error = "inflateInit failed";
    return out;
  }
  // zlib's input pointer is not const by default, but inflate only reads through it.
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  std::uint8_t buffer[1 << 16];
  int result = Z_OK;
  // Input that stops short makes inflate answer something other than Z_OK once it can get no
  // further, so the loop ends on truncated data too.
  while (result == Z_OK) {
    z.next_out = buffer;
    z.avail_out = sizeof buffer;
    result = inflate(&z, Z_NO_FLUSH);
    out.insert(out.end(), buffer, buffer + (sizeof buffer - z.avail_out));
  }
  // Input left over after the stream's end is refused as well as a stream that never ends.
  if (result != Z_STREAM_END || z.avail_in != 0) error = "the image data does not inflate to one whole stream";
  inflateEnd(&z);
  return out;
}

int Paeth(int a, int b, int c) {
  // The neighbour nearest to a + b - c wins, ties going to a, then b. For a = 10, b = 20, c = 12
  // the estimate is 18, the distances are 8, 2 and 6, and the answer is 20.
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// The frame's pixels (0xAARRGGBB) from its inflated lines.
std::string Unfilter(DecodedPng& png, const std::vector<std::uint8_t>& raw, std::uint32_t width, std::uint32_t height,
                     std::vector<std::uint32_t>& pixels) {
  const std::size_t bits = png.colourType == 2 ? 24 : static_cast<std::size_t>(png.bitDepth);
  // Lines are padded to whole bytes: 10 pixels of 1 bit take (10 + 7) / 8 = 2 bytes.
  const std::size_t lineBytes = (width * bits + 7) / 8;
  // The distance in bytes to the left neighbour that the filters use; it is 1 for indexed images
  // even when several pixels share a byte.
  const std::size_t bpp = png.colourType == 2 ? 3 : 1;
  // Each line has one filter byte in front. Demanding the exact size here keeps the reads from raw
  // below within bounds.
  if (raw.size() != (lineBytes + 1) * height)
    return "the image data holds " + std::to_string(raw.size()) + " bytes, not " +
           std::to_string((lineBytes + 1) * height);
  // The first line has nothing above it and is predicted from zeros.
  std::vector<std::uint8_t> above(lineBytes, 0), line(lineBytes);
  for (std::uint32_t y = 0; y < height; ++y) {
    const std::uint8_t* in = &raw[y * (lineBytes + 1)];
    const int filter = in[0];
    if (filter > 4) return "line " + std::to_string(y) + " has filter " + std::to_string(filter);
    png.filters.push_back(filter);
    for (std::size_t i = 0; i < lineBytes; ++i) {
      // The neighbours are restored bytes, not filtered ones: line is already decoded left of i,
      // and above is the whole previous line.
      const int a = i >= bpp ? line[i - bpp] : 0, b = above[i], c = i >= bpp ? above[i - bpp] : 0;
      const int predicted = filter == 0 ? 0 : filter == 1 ? a : filter == 2 ? b : filter == 3 ? (a + b) / 2 : Paeth(a, b, c);
      // The cast makes the sum wrap modulo 256, as the filters require: 200 + 100 gives 44.
      line[i] = static_cast<std::uint8_t>(in[1 + i] + predicted);
    }
    for (std::uint32_t x = 0; x < width; ++x) {
      if (png.colourType == 2) {
        const std::uint8_t* p = &line[3 * x];
        pixels.push_back(0xFF000000u | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2]);
        continue;
      }
      const std::size_t bit = x * bits;
      // The leftmost pixel sits in the highest bits. At 2 bits, pixel 1 of the byte 0x1B is
      // shifted right by 8 - 2 - 2 = 4 and masked with 3, which gives 1. Depths of 1, 2, 4 and 8
      // never split a pixel across bytes.
      const unsigned index = (line[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
      if (index >= png.palette.size()) return "entry " + std::to_string(index) + " is past the palette";
      pixels.push_back(png.palette[index]);
    }
    above = line;
  }
  return "";
}

// The frame drawn onto the canvas: its pixels replace those under them, or go over them.
void Composite(const DecodedPng& png, const std::vector<std::uint32_t>& pixels, DecodedPng::Frame& frame) {
  for (std::uint32_t j = 0; j < frame.height; ++j)
    for (std::uint32_t i = 0; i < frame.width; ++i) {
      const std::uint32_t p = pixels[j * frame.width + i];
      if ((p >> 24) == 0) ++frame.transparentPixels;
      // The row step is the image's width, not the frame's: in an image 10 wide, pixel (1, 0) of a
      // frame at (2, 3) lands at 3 * 10 + 2 + 1 = 33.
      std::uint32_t& under = frame.canvas[(frame.y + j) * static_cast<std::uint32_t>(png.width) + frame.x + i];
      // Every alpha the export writes is 0 or 255.
      if (!frame.over || (p >> 24) != 0) under = p;
    }
}

}  // namespace

std::string DecodePng(const std::vector<std::uint8_t>& png, DecodedPng& out) {
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (png.size() < 8 || !std::equal(kSignature, kSignature + 8, png.begin())) return "no PNG signature";
  std::vector<DecodedPng::Frame> controls;  // as fcTL gave them
  std::map<std::size_t, std::vector<std::uint8_t>> data;  // by frame; the IDAT before any fcTL is frame 0
  bool idatSeen = false;
  std::uint32_t sequence = 0;
  std::size_t at = 8;
  // The smallest chunk has 12 bytes: length, type and CRC of 4 each, with no data.
  while (at + 12 <= png.size()) {
    const std::uint32_t length = BigEndian(&png[at]);
    if (at + 12 + length > png.size()) return "chunk past the end";
    const std::string type(reinterpret_cast<const char*>(&png[at + 4]), 4);
    const std::uint8_t* d = &png[at + 8];
    // The CRC covers the type and the data but not the length, and stands right after the data.
    if (crc32(crc32(0L, Z_NULL, 0), &png[at + 4], 4 + length) != BigEndian(d + length)) return type + ": bad CRC";
    out.chunks.push_back(type);
    if (type == "IHDR") {
      if (length != 13) return "IHDR of " + std::to_string(length) + " bytes";
      out.width = static_cast<int>(BigEndian(d));
      out.height = static_cast<int>(BigEndian(d + 4));
      out.bitDepth = d[8];
      out.colourType = d[9];
      const bool rgb = out.colourType == 2 && out.bitDepth == 8;
      const bool indexed = out.colourType == 3 && (out.bitDepth == 1 || out.bitDepth == 2 || out.bitDepth == 4 || out.bitDepth == 8);
      if (!rgb && !indexed) return "neither 8-bit RGB nor indexed";
      if (d[10] != 0 || d[11] != 0 || d[12] != 0) return "not deflate, adaptive filters, no interlace";
    } else if (type == "PLTE") {
      // The depth bounds the palette: 2 bits allow 4 entries, 12 bytes.
      if (length % 3 != 0 || length == 0 || length / 3 > (1u << out.bitDepth)) return "PLTE of " + std::to_string(length) + " bytes";
      for (std::uint32_t i = 0; i < length; i += 3)
        out.palette.push_back(0xFF000000u | (std::uint32_t{d[i]} << 16) | (std::uint32_t{d[i + 1]} << 8) | d[i + 2]);
    } else if (type == "tRNS") {
      // A shorter tRNS is fine: the entries it does not reach keep the full alpha PLTE gave them.
      if (length > out.palette.size()) return "tRNS longer than PLTE";
      for (std::uint32_t i = 0; i < length; ++i) out.palette[i] = (out.palette[i] & 0xFFFFFF) | (std::uint32_t{d[i]} << 24);
    } else if (type == "acTL") {
      out.animationFrames = BigEndian(d);
    } else if (type == "fcTL") {
      // One counter serves fcTL and fdAT together, so their numbers must run on without a gap in
      // file order: fcTL 0, fcTL 1, fdAT 2.
      if (BigEndian(d) != sequence++) return "fcTL out of sequence";
      DecodedPng::Frame f;
      f.width = BigEndian(d + 4);
      f.height = BigEndian(d + 8);
      f.x = BigEndian(d + 12);
      f.y = BigEndian(d + 16);
      f.delayMs = (std::uint32_t{d[20]} << 8 | d[21]) * 1000 / (std::uint32_t{d[22]} << 8 | d[23]);
      // Only frames left in place are accepted, because the next frame is drawn on this one's
      // canvas just as it is.
      if (d[24] != 0) return "a frame disposed";
      f.over = d[25] == 1;
      if (f.width == 0 || f.height == 0 || f.x + f.width > static_cast<std::uint32_t>(out.width) ||
          f.y + f.height > static_cast<std::uint32_t>(out.height))
        return "a frame outside the image";
      if (controls.empty() && (f.x != 0 || f.y != 0 || f.width != static_cast<std::uint32_t>(out.width) ||
                               f.height != static_cast<std::uint32_t>(out.height)))
        return "the first frame does not cover the image";
      controls.push_back(f);
    } else if (type == "IDAT") {
      if (controls.size() > 1) return "IDAT after the first frame";
      idatSeen = true;
      // One compressed stream may be split over several chunks at any byte, so the pieces are
      // joined before inflating.
      data[0].insert(data[0].end(), d, d + length);
    } else if (type == "fdAT") {
      if (length < 4 || BigEndian(d) != sequence++) return "fdAT out of sequence";
      if (controls.size() < 2) return "fdAT before a second frame";
      // The data belongs to the frame announced last; its first 4 bytes are the sequence number
      // and not part of the stream.
      data[controls.size() - 1].insert(data[controls.size() - 1].end(), d + 4, d + length);
    }
    at += 12 + length;
  }
  // Fewer than 12 bytes at the end stop the loop without being read, and are caught here.
  if (at != png.size()) return "bytes after the last chunk";
  if (out.chunks.empty() || out.chunks.front() != "IHDR" || out.chunks.back() != "IEND") return "not IHDR first, IEND last";
  if (out.colourType == 3 && out.palette.empty()) return "indexed without PLTE";
  if (!idatSeen) return "no IDAT";
  if (out.animationFrames == 0) {
    DecodedPng::Frame still;
    still.width = static_cast<std::uint32_t>(out.width);
    still.height = static_cast<std::uint32_t>(out.height);
    // Without an animation there is one frame of the image's size, replacing whatever fcTL gave.
    controls.assign(1, still);
  } else if (controls.size() != out.animationFrames) {
    return "acTL says " + std::to_string(out.animationFrames) + " frames, fcTL " + std::to_string(controls.size());
  }
  std::vector<std::uint32_t> canvas(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
  for (std::size_t i = 0; i < controls.size(); ++i) {
    std::string error;
    // A frame that got no data finds an empty entry here, which Inflate refuses.
    const std::vector<std::uint8_t> raw = Inflate(data[i], error);
    if (!error.empty()) return "frame " + std::to_string(i) + ": " + error;
    std::vector<std::uint32_t> pixels;
    error = Unfilter(out, raw, controls[i].width, controls[i].height, pixels);
    if (!error.empty()) return "frame " + std::to_string(i) + ": " + error;
    DecodedPng::Frame frame = controls[i];
    frame.canvas = canvas;
    Composite(out, pixels, frame);
    // Kept before the frame is moved from, as the ground for the next one.
    canvas = frame.canvas;
    out.frames.push_back(std::move(frame));
  }
  return "";
}
