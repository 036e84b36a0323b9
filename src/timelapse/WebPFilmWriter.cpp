#include "timelapse/WebPFilmWriter.h"

#include <webp/encode.h>

#include <algorithm>
#include <cstring>
#include <future>
#include <span>
#include <string>

#include "timelapse/EncoderPool.h"
#include "timelapse/OutputFolder.h"

namespace pelluma {

// One changed rectangle of the film, from its coding to its place in the file.
struct CodedFrame {
  std::int64_t first = 0;                   // the frame it starts at
  std::int64_t end = -1;                    // the frame the next change starts at, once known
  int x = 0, y = 0, width = 0, height = 0;  // in film pixels; x and y even
  std::vector<std::uint32_t> argb;          // until coded
  std::vector<std::uint8_t> chunk;          // the coded picture's VP8L chunk, once coded
  std::string error;
  std::int64_t heldBytes = 0;  // while waiting or being coded
  std::future<void> coded;
};

namespace {

const char* const FilmFailed = "The film has already failed.";

// libwebp's lossless effort, 0 (fastest) to 9. On a 10 s film of 200 records, 1 against 4 makes
// the film 28% larger and its encoding 30% faster; 0 makes it almost three times larger.
constexpr int LosslessEffort = 1;
// What libwebp's lossless coder holds per pixel of the picture it codes, beside the picture
// (a whole frame at --scale 4 peaked at about 200 MB).
constexpr std::int64_t CoderBytesPerPixel = 24;

// The pixel array's words are the bytes red, green, blue, 255; WebP takes 0xAARRGGBB.
constexpr std::uint32_t ToArgb(PixelArray::Word w) {
  return 0xFF000000u | ((w & 0xFFu) << 16) | (w & 0xFF00u) | ((w >> 16) & 0xFFu);
}

void PutLittle(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}

void PutChunkHeader(std::vector<std::uint8_t>& out, const char* fourcc, std::uint32_t size) {
  out.insert(out.end(), fourcc, fourcc + 4);
  PutLittle(out, size, 4);
}

std::uint32_t ReadLittle32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// The VP8L chunk (header, data, padding) of a coded lossless still picture.
std::vector<std::uint8_t> LosslessChunkOf(const std::uint8_t* file, std::size_t size) {
  for (std::size_t at = 12; at + 8 <= size;) {
    const std::size_t length = ReadLittle32(file + at + 4), padded = length + (length & 1);
    if (at + 8 + length > size) break;
    if (std::memcmp(file + at, "VP8L", 4) == 0) {
      std::vector<std::uint8_t> chunk(file + at, file + at + 8 + length);
      chunk.resize(8 + padded, 0);
      return chunk;
    }
    at += 8 + padded;
  }
  return {};
}

void Code(CodedFrame& frame) {
  WebPConfig config;
  WebPPicture picture;
  if (!WebPConfigInit(&config) || !WebPConfigLosslessPreset(&config, LosslessEffort) || !WebPPictureInit(&picture)) {
    frame.error = "The WebP library does not match the one this program was built with.";
    return;
  }
  config.thread_level = 0;  // the frames are coded side by side instead
  // config.exact stays 0: the coder may change the colour under a transparent pixel, which
  // never shows (the frame before shows through), for a smaller film.
  picture.use_argb = 1;
  picture.width = frame.width;
  picture.height = frame.height;
  picture.argb = frame.argb.data();
  picture.argb_stride = frame.width;
  WebPMemoryWriter coded;
  WebPMemoryWriterInit(&coded);
  picture.writer = WebPMemoryWrite;
  picture.custom_ptr = &coded;
  if (!WebPEncode(&config, &picture))
    frame.error = "The WebP encoder failed (error " + std::to_string(int(picture.error_code)) + ").";
  else if (frame.chunk = LosslessChunkOf(coded.mem, coded.size); frame.chunk.empty())
    frame.error = "The WebP encoder gave no lossless picture.";
  WebPMemoryWriterClear(&coded);
  frame.argb = {};
}

}  // namespace

WebPFilmWriter::WebPFilmWriter(std::filesystem::path path, int width, int height, int scale, int fps, int holdMs,
                               int threads)
    : path_(std::move(path)),
      width_(width),
      height_(height),
      scale_(scale),
      fps_(fps),
      holdMs_(holdMs),
      threads_(std::max(1, threads)) {}

WebPFilmWriter::~WebPFilmWriter() {
  // An unfinished film: the frames not yet taken up are not coded; those being coded are
  // waited for before their memory goes.
  if (pool_) pool_->DropWaiting();
  pool_.reset();
}

int WebPFilmWriter::Timestamp(std::int64_t frame) const { return int((frame * 1000 + fps_ / 2) / fps_); }

Status WebPFilmWriter::Start() {
  std::error_code ec;
  if (std::filesystem::is_directory(path_, ec)) return Status::Failure("A folder of that name exists.");
  if (Status beside = CheckCanCreateBeside(path_); !beside.Ok()) return beside;
  if (Status opened = file_.Open(path_); !opened.Ok()) return opened;
  const int filmWidth = width_ * scale_, filmHeight = height_ * scale_;
  std::vector<std::uint8_t> head;
  PutChunkHeader(head, "RIFF", 0);  // the size is written when the film is finished
  head.insert(head.end(), {'W', 'E', 'B', 'P'});
  PutChunkHeader(head, "VP8X", 10);
  PutLittle(head, 0x02 | 0x10, 4);  // an animation whose frames have transparent parts
  PutLittle(head, std::uint32_t(filmWidth - 1), 3);
  PutLittle(head, std::uint32_t(filmHeight - 1), 3);
  PutChunkHeader(head, "ANIM", 6);
  PutLittle(head, 0xFFFFFFFFu, 4);  // white, the window colour
  PutLittle(head, 0, 2);            // loops for ever, as films on the web do
  pool_ = std::make_unique<EncoderPool>(threads_);
  return file_.Append(head);
}

Status WebPFilmWriter::AddFrame(const PixelArray& pixels, int rows) {
  if (failed_) return Status::Failure(FilmFailed);
  rows = std::min(rows, height_);
  const bool first = previous_.empty();
  if (first) previous_.assign(std::size_t(width_) * height_, 0);
  // The changed rectangle, in canvas pixels; the first frame is all of it.
  int left = width_, right = -1, top = height_, bottom = -1;
  for (int y = 0; y < rows; ++y) {
    const PixelArray::Word* in = pixels.Row(y);
    const std::uint32_t* was = previous_.data() + std::size_t(y) * width_;
    int x0 = 0, x1 = width_ - 1;
    if (!first) {
      while (x0 < width_ && ToArgb(in[x0]) == was[x0]) ++x0;
      if (x0 == width_) continue;
      while (ToArgb(in[x1]) == was[x1]) --x1;
    }
    left = std::min(left, x0), right = std::max(right, x1);
    top = std::min(top, y), bottom = y;
  }
  if (bottom < 0) {  // nothing changed: the frame before is shown on
    ++frames_;
    return Status::Success();
  }
  if (scale_ % 2 != 0) left &= ~1, top &= ~1;  // a frame's place is given in even pixels

  auto frame = std::make_shared<CodedFrame>();
  frame->first = frames_;
  frame->x = left * scale_, frame->y = top * scale_;
  frame->width = (right + 1 - left) * scale_, frame->height = (bottom + 1 - top) * scale_;
  frame->argb.resize(std::size_t(frame->width) * frame->height);
  for (int y = top; y <= bottom; ++y) {
    const PixelArray::Word* in = pixels.Row(y);
    std::uint32_t* was = previous_.data() + std::size_t(y) * width_;
    std::uint32_t* out = frame->argb.data() + std::size_t(y - top) * scale_ * frame->width;
    for (int x = left; x <= right; ++x) {
      const std::uint32_t now = ToArgb(in[x]);
      // A pixel left as it was is transparent: the frame before shows through it.
      std::fill_n(out + std::ptrdiff_t(x - left) * scale_, scale_, !first && now == was[x] ? 0u : now);
      was[x] = now;
    }
    for (int k = 1; k < scale_; ++k) std::copy_n(out, frame->width, out + std::ptrdiff_t(k) * frame->width);
  }
  frame->heldBytes = std::int64_t(frame->argb.size()) * (4 + CoderBytesPerPixel);

  if (!queue_.empty()) queue_.back()->end = frames_;
  if (Status written = WriteReady(false); !written.Ok()) return written;
  // Memory stays bounded: the frames in hand are put in the file before another is taken on.
  for (;;) {
    std::int64_t held = frame->heldBytes;
    for (const auto& f : queue_) held += f->heldBytes;
    if (queue_.empty() || held <= HeldBytesLimit) break;
    queue_.front()->coded.wait();
    if (Status written = WriteReady(false); !written.Ok()) return written;
  }
  auto done = std::make_shared<std::promise<void>>();
  frame->coded = done->get_future();
  pool_->Run([frame, done] {
    Code(*frame);
    done->set_value();
  });
  queue_.push_back(std::move(frame));
  ++frames_;
  return Status::Success();
}

Status WebPFilmWriter::WriteReady(bool all) {
  while (!queue_.empty()) {
    CodedFrame& frame = *queue_.front();
    if (frame.end < 0) break;
    if (all)
      frame.coded.wait();
    else if (frame.coded.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
      break;
    if (!frame.error.empty()) {
      failed_ = true;
      return Status::Failure(frame.error);
    }
    const bool last = frame.end == frames_ && queue_.size() == 1 && all;
    const int duration = Timestamp(frame.end) - Timestamp(frame.first) + (last ? holdMs_ : 0);
    std::vector<std::uint8_t> head;
    PutChunkHeader(head, "ANMF", std::uint32_t(16 + frame.chunk.size()));
    PutLittle(head, std::uint32_t(frame.x / 2), 3);
    PutLittle(head, std::uint32_t(frame.y / 2), 3);
    PutLittle(head, std::uint32_t(frame.width - 1), 3);
    PutLittle(head, std::uint32_t(frame.height - 1), 3);
    PutLittle(head, std::uint32_t(duration), 3);
    head.push_back(0);  // blended over the frame before, which is kept
    Status written = file_.Append(head);
    if (written.Ok()) written = file_.Append(frame.chunk);
    if (!written.Ok()) {
      failed_ = true;
      return written;
    }
    queue_.pop_front();
  }
  return Status::Success();
}

Status WebPFilmWriter::Finish() {
  if (failed_) return Status::Failure(FilmFailed);
  if (!queue_.empty()) queue_.back()->end = frames_;
  if (Status written = WriteReady(true); !written.Ok()) return written;
  std::vector<std::uint8_t> size;
  PutLittle(size, std::uint32_t(file_.Size() - 8), 4);
  if (Status written = file_.WriteAt(4, size); !written.Ok()) return written;
  return file_.Commit();
}

Expected<std::unique_ptr<FrameSink>> StartWebPFilm(std::filesystem::path path, int width, int height, int scale,
                                                   int fps, int holdMs, int threads) {
  auto film = std::make_unique<WebPFilmWriter>(std::move(path), width, height, scale, fps, holdMs, threads);
  if (Status started = film->Start(); !started.Ok()) return started;
  return std::unique_ptr<FrameSink>(std::move(film));
}

}  // namespace pelluma
