#include "timelapse/WebPFilmWriter.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <span>

#include "files/AtomicWrite.h"
#include "timelapse/OutputFolder.h"

namespace pelluma {
namespace {

// libwebp's lossless effort, 0 (fastest) to 9. On a 10 s film of 200 records, 1 against 4 makes
// the film 28% larger and its encoding 30% faster; 0 makes it almost three times larger.
constexpr int LosslessEffort = 1;

// The pixel array's words are the bytes red, green, blue, 255; WebP takes 0xAARRGGBB.
constexpr std::uint32_t ToArgb(PixelArray::Word w) {
  return 0xFF000000u | ((w & 0xFFu) << 16) | (w & 0xFF00u) | ((w >> 16) & 0xFFu);
}

}  // namespace

WebPFilmWriter::WebPFilmWriter(std::filesystem::path path, int width, int height, int fps, int holdMs)
    : path_(std::move(path)), width_(width), height_(height), fps_(fps), holdMs_(holdMs) {}

WebPFilmWriter::~WebPFilmWriter() {
  if (encoder_) WebPAnimEncoderDelete(encoder_);
  if (frame_) {
    WebPPictureFree(frame_);
    delete frame_;
  }
}

int WebPFilmWriter::Timestamp(std::int64_t frame) const { return int((frame * 1000 + fps_ / 2) / fps_); }

bool WebPFilmWriter::Start(std::string& error) {
  std::error_code ec;
  if (std::filesystem::is_directory(path_, ec)) {
    error = "a folder of that name exists";
    return false;
  }
  if (error = CheckCanCreateBeside(path_); !error.empty()) return false;
  WebPAnimEncoderOptions options;
  frame_ = new WebPPicture{};  // zeroed, so that freeing it is safe whatever fails below
  if (!WebPAnimEncoderOptionsInit(&options) || !WebPPictureInit(frame_)) {
    error = "the WebP library does not match the one this program was built with";
    return false;
  }
  options.anim_params.loop_count = 0;  // for ever, as films on the web do
  options.anim_params.bgcolor = 0xFFFFFFFFu;
  options.kmax = 0;  // no key frames: every frame is coded against the one before
  frame_->use_argb = 1;
  frame_->width = width_;
  frame_->height = height_;
  encoder_ = WebPAnimEncoderNew(width_, height_, &options);
  if (!encoder_ || !WebPPictureAlloc(frame_)) {
    error = "out of memory for a film of " + std::to_string(width_) + " x " + std::to_string(height_) + " pixels";
    return false;
  }
  return true;
}

bool WebPFilmWriter::AddFrame(const PixelArray& pixels, int rows, std::string& error) {
  for (int y = 0; y < rows && y < height_; ++y) {
    const PixelArray::Word* in = pixels.Row(y);
    std::uint32_t* out = frame_->argb + std::ptrdiff_t(y) * frame_->argb_stride;
    for (int x = 0; x < width_; ++x) out[x] = ToArgb(in[x]);
  }
  WebPConfig config;
  if (!WebPConfigInit(&config) || !WebPConfigLosslessPreset(&config, LosslessEffort)) {
    error = "the WebP encoder refused its settings";
    return false;
  }
  config.thread_level = 1;  // the lossless coder's analysis on a second thread, the same bytes
  if (!WebPAnimEncoderAdd(encoder_, frame_, Timestamp(frames_), &config)) {
    error = std::string("the WebP encoder failed: ") + WebPAnimEncoderGetError(encoder_);
    return false;
  }
  ++frames_;
  return true;
}

bool WebPFilmWriter::Finish(std::string& error) {
  WebPData film;
  WebPDataInit(&film);
  if (!WebPAnimEncoderAdd(encoder_, nullptr, Timestamp(frames_) + holdMs_, nullptr) ||
      !WebPAnimEncoderAssemble(encoder_, &film)) {
    error = std::string("the WebP encoder failed: ") + WebPAnimEncoderGetError(encoder_);
    WebPDataClear(&film);
    return false;
  }
  const Status written = WriteFileAtomically(path_, std::span<const std::uint8_t>(film.bytes, film.size));
  WebPDataClear(&film);
  if (!written.Ok()) error = written.Error();
  return written.Ok();
}

}  // namespace pelluma
