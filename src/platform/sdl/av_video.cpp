/*
 * Plays a video by decoding ahead on one thread and showing on another. openFile() decodes up to
 * the first picture on the caller's thread; play() then starts decodeLoop(), which fills a bounded
 * queue of scaled pictures and a buffer of resampled sound. poll(), called again and again, takes
 * the pictures that are due by the clock and draws the newest, while the mixer's thread drains the
 * sound through mixSound(). One mutex guards the queue, another the sound. stop() joins the
 * decoder before release() frees what it uses, and a stopped video cannot be started again.
 */
#include "platform/sdl/av_video.h"

#include <SDL_mixer.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>


namespace vsk::sdl {

namespace {

constexpr int kMaxDimension = 8192;
// Bounds the memory held ahead: at 1024x768 a picture takes 1024 * 768 * 4 = 3,145,728 bytes, so
// six are about 19 MB.
constexpr size_t kQueuePictures = 6;
constexpr int kPacketsForFirstPicture = 2000;
constexpr double kLongestGap = 1.0;  // seconds between two pictures, at most

Uint8 g_silence[4096];  // the looping chunk under the video's sound

struct Picture {
  double pts = 0;
  std::vector<std::uint8_t> pixels;  // BGRA, width x height
};

class SdlVideo : public video::Video {
 public:
  SdlVideo(SDL_Renderer* renderer, int channel, double speed, double (*clock)())
      : renderer_(renderer), channel_(channel), speed_(speed), clock_(clock) {}
  // stop() comes first: it joins the decode thread and halts the channel, and both use what
  // release() frees.
  ~SdlVideo() override {
    stop();
    release();
  }

  bool openFile(const std::string& file, int maxWidth, int maxHeight);
  bool play() override;
  void stop() override;
  bool poll() override;
  // Before play() the volume is only kept; play() applies it when the sound starts.
  void setVolume(int mixerVolume) override {
    volume_ = std::clamp(mixerVolume, 0, MIX_MAX_VOLUME);
    if (soundOn_) Mix_Volume(channel_, volume_);
  }
  long framesShown() const override { return shown_; }
  long framesDropped() const override { return dropped_; }

 private:
  bool openDecoder(int stream, AVCodecContext*& ctx);
  void openSound();
  void decodeLoop();
  void receivePictures();
  void receiveSound();
  bool pushPicture(const AVFrame* f);
  void show(const Picture& p);
  void release();
  static void mixSound(int channel, void* stream, int len, void* self);

  // Decoder state: the decode thread's own once play() started.
  AVFormatContext* format_ = nullptr;
  AVCodecContext* video_ = nullptr;
  AVCodecContext* audio_ = nullptr;
  SwsContext* scaler_ = nullptr;
  SwrContext* resampler_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  int videoStream_ = -1, audioStream_ = -1;
  int width_ = 0, height_ = 0;  // the pictures' size
  double frameDuration_ = 0.04;
  double firstPts_ = 0, lastPts_ = -1;
  int inChannels_ = 0, inRate_ = 0, inFormat_ = -1, outChannels_ = 0;

  std::thread thread_;
  std::mutex lock_;
  std::condition_variable wake_;
  std::deque<Picture> queue_;
  // Both are guarded by lock_, and neither is ever set back, so a video runs once.
  bool stopping_ = false, decoderDone_ = false;

  std::mutex soundLock_;  // shared with the mixer's thread
  std::vector<std::uint8_t> sound_;
  // Bytes of sound_ before soundHead_ are already played or dropped; soundCap_ limits the bytes
  // after it.
  size_t soundHead_ = 0, soundCap_ = 0;

  // Main thread.
  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  int channel_;
  Mix_Chunk* silence_ = nullptr;
  bool soundOn_ = false, started_ = false, ended_ = false;
  double speed_;
  double (*clock_)();
  int volume_ = MIX_MAX_VOLUME;
  double start_ = 0, lastShown_ = 0;
  long shown_ = 0, dropped_ = 0;
};

bool SdlVideo::openDecoder(int stream, AVCodecContext*& ctx) {
  const AVCodecParameters* par = format_->streams[stream]->codecpar;
  const AVCodec* codec = avcodec_find_decoder(par->codec_id);
  if (!codec) return false;
  ctx = avcodec_alloc_context3(codec);
  if (!ctx || avcodec_parameters_to_context(ctx, par) < 0) return false;
  ctx->thread_count = 1;
  return avcodec_open2(ctx, codec, nullptr) >= 0;
}

bool SdlVideo::openFile(const std::string& file, int maxWidth, int maxHeight) {
  // Only a local AVI file: no protocol or container that reaches other files.
  const AVInputFormat* avi = av_find_input_format("avi");
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  // The prefix keeps a colon in the path from being read as the end of a protocol name.
  const std::string url = "file:" + file;
  const int opened = avformat_open_input(&format_, url.c_str(), avi, &options);
  av_dict_free(&options);
  if (opened < 0) return false;
  if (avformat_find_stream_info(format_, nullptr) < 0) return false;
  videoStream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (videoStream_ < 0 || !openDecoder(videoStream_, video_)) return false;
  const int w = video_->width, h = video_->height;
  if (w <= 0 || h <= 0 || w > kMaxDimension || h > kMaxDimension) return false;
  // A picture larger than the window is scaled down while decoding.
  width_ = maxWidth > 0 ? std::min(w, maxWidth) : w;
  // Each side is limited by itself, so 1280x720 under a limit of 1024x768 becomes 1024x720; show()
  // stretches the picture over the window anyway.
  height_ = maxHeight > 0 ? std::min(h, maxHeight) : h;
  const AVRational rate = av_guess_frame_rate(format_, format_->streams[videoStream_], nullptr);
  const double fps = rate.den > 0 ? av_q2d(rate) : 0;
  if (fps >= 1 && fps <= 240) frameDuration_ = 1.0 / fps;

  frame_ = av_frame_alloc();
  packet_ = av_packet_alloc();
  if (!frame_ || !packet_) return false;
  openSound();

  // The first picture must decode, or the file is not played at all.
  for (int i = 0; i < kPacketsForFirstPicture && queue_.empty(); ++i) {
    if (av_read_frame(format_, packet_) < 0) break;
    if (packet_->stream_index == videoStream_) {
      if (avcodec_send_packet(video_, packet_) >= 0) receivePictures();
    } else if (packet_->stream_index == audioStream_) {
      if (avcodec_send_packet(audio_, packet_) >= 0) receiveSound();
    }
    av_packet_unref(packet_);
  }
  return !queue_.empty();
}

// Every early return leaves audioStream_ at -1, and the video then plays without sound. Only a
// mixer running in signed 16-bit samples is served, as the resampler is set to produce just that.
void SdlVideo::openSound() {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (channel_ < 0 || Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16SYS || channels <= 0) return;
  const int stream = av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (stream < 0) return;
  if (!openDecoder(stream, audio_) || audio_->sample_rate <= 0 || audio_->ch_layout.nb_channels <= 0) {
    avcodec_free_context(&audio_);
    return;
  }
  AVChannelLayout out{}, in{};
  av_channel_layout_default(&out, channels);
  // A file may name only the number of channels: take the usual layout.
  if (audio_->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) av_channel_layout_default(&in, audio_->ch_layout.nb_channels);
  else av_channel_layout_copy(&in, &audio_->ch_layout);
  const int made = swr_alloc_set_opts2(&resampler_, &out, AV_SAMPLE_FMT_S16, rate, &in, audio_->sample_fmt,
                                       audio_->sample_rate, 0, nullptr);
  av_channel_layout_uninit(&out);
  av_channel_layout_uninit(&in);
  if (made < 0 || swr_init(resampler_) < 0) {
    swr_free(&resampler_);
    avcodec_free_context(&audio_);
    return;
  }
  // Set only once decoder and resampler work: while it is -1 no packet matches it, so
  // receiveSound() never meets a null decoder.
  audioStream_ = stream;
  inChannels_ = audio_->ch_layout.nb_channels;
  inRate_ = audio_->sample_rate;
  inFormat_ = audio_->sample_fmt;
  outChannels_ = channels;
  // Rate times channels times 2 bytes times 4 seconds: 44,100 Hz stereo gives 705,600 bytes.
  soundCap_ = static_cast<size_t>(rate) * static_cast<size_t>(channels) * 2 * 4;  // four seconds
  silence_ = Mix_QuickLoad_RAW(g_silence, sizeof g_silence);
}

// One packet can yield no picture or several, so the decoder is emptied after each; pushPicture()
// returns false only when the video is being stopped.
void SdlVideo::receivePictures() {
  while (avcodec_receive_frame(video_, frame_) == 0) {
    const bool more = pushPicture(frame_);
    av_frame_unref(frame_);
    if (!more) return;
  }
}

bool SdlVideo::pushPicture(const AVFrame* f) {
  if (f->width <= 0 || f->height <= 0 || f->width > kMaxDimension || f->height > kMaxDimension || f->format < 0)
    return true;  // a damaged picture is skipped
  // Reused while size and format stay the same and rebuilt when they change, so every queued
  // picture has the size width_ by height_ that show() relies on.
  scaler_ = sws_getCachedContext(scaler_, f->width, f->height, static_cast<AVPixelFormat>(f->format), width_, height_,
                                 AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!scaler_) return true;
  Picture p;
  p.pixels.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  std::uint8_t* planes[4] = {p.pixels.data(), nullptr, nullptr, nullptr};
  const int strides[4] = {width_ * 4, 0, 0, 0};
  if (sws_scale(scaler_, f->data, f->linesize, 0, f->height, planes, strides) <= 0) return true;

  // Times from the file are not trusted: they only move forward, and by at
  // most a second, so a damaged stamp can neither stall nor reorder the video.
  double t = lastPts_ + frameDuration_;
  if (f->best_effort_timestamp != AV_NOPTS_VALUE)
    t = static_cast<double>(f->best_effort_timestamp) * av_q2d(format_->streams[videoStream_]->time_base);
  if (lastPts_ < 0) {
    firstPts_ = std::isfinite(t) ? t : 0;
    p.pts = 0;
  } else {
    const double rel = t - firstPts_;
    // With firstPts_ 2.0, lastPts_ 0.04 and a frame of 0.04 s, a stamp of 2.08 gives 0.08 and is
    // taken. A stamp of 9.0 gives 7.0, past the limit of 1.04, and is replaced by 0.04 + 0.04 =
    // 0.08.
    p.pts = rel > lastPts_ && rel <= lastPts_ + kLongestGap ? rel : lastPts_ + frameDuration_;
  }
  lastPts_ = p.pts;

  std::unique_lock<std::mutex> g(lock_);
  // Before play() the queue only holds what open() decoded: nothing waits.
  wake_.wait(g, [this] { return stopping_ || !started_ || queue_.size() < kQueuePictures; });
  // stop() ends the wait too; the picture is given up so that the thread can be joined.
  if (stopping_) return false;
  queue_.push_back(std::move(p));
  return true;
}

void SdlVideo::receiveSound() {
  while (avcodec_receive_frame(audio_, frame_) == 0) {
    // A frame whose layout differs from the stream's would be misread.
    if (frame_->ch_layout.nb_channels == inChannels_ && frame_->sample_rate == inRate_ &&
        frame_->format == inFormat_ && frame_->nb_samples > 0) {
      // An upper bound that counts samples the resampler still holds; the buffer is cut below to
      // the n really made. 1,024 stereo samples are 4,096 bytes.
      const int room = swr_get_out_samples(resampler_, frame_->nb_samples);
      if (room > 0) {
        std::vector<std::uint8_t> out(static_cast<size_t>(room) * static_cast<size_t>(outChannels_) * 2);
        std::uint8_t* dst = out.data();
        const int n = swr_convert(resampler_, &dst, room, const_cast<const std::uint8_t**>(frame_->extended_data),
                                  frame_->nb_samples);
        if (n > 0) {
          out.resize(static_cast<size_t>(n) * static_cast<size_t>(outChannels_) * 2);
          std::lock_guard<std::mutex> g(soundLock_);
          sound_.insert(sound_.end(), out.begin(), out.end());
          // Sound far ahead of the mixer (no device draining it) is dropped.
          const size_t queued = sound_.size() - soundHead_;
          if (queued > soundCap_) soundHead_ += (queued - soundCap_) & ~static_cast<size_t>(3);
          // Used bytes are erased only once they are at least half of the buffer, so what is moved
          // down is never more than what is removed.
          if (soundHead_ >= sound_.size() / 2) {
            sound_.erase(sound_.begin(), sound_.begin() + static_cast<std::ptrdiff_t>(soundHead_));
            soundHead_ = 0;
          }
        }
      }
    }
    av_frame_unref(frame_);
  }
}

// Runs on the mixer's thread and replaces the looping silence with decoded sound. If the decoder
// lags, the rest is zeroed: 1,000 bytes ready for a request of 4,096 leave 3,096 bytes of silence.
void SdlVideo::mixSound(int, void* stream, int len, void* self) {
  auto* v = static_cast<SdlVideo*>(self);
  auto* out = static_cast<std::uint8_t*>(stream);
  size_t n = 0;
  {
    std::lock_guard<std::mutex> g(v->soundLock_);
    n = std::min(v->sound_.size() - v->soundHead_, static_cast<size_t>(len));
    if (n > 0) std::memcpy(out, v->sound_.data() + v->soundHead_, n);
    v->soundHead_ += n;
  }
  std::memset(out + n, 0, static_cast<size_t>(len) - n);
}

void SdlVideo::decodeLoop() {
  for (;;) {
    {
      std::lock_guard<std::mutex> g(lock_);
      if (stopping_) break;
    }
    if (av_read_frame(format_, packet_) < 0) {
      // The end (or unreadable data): what the decoders still hold comes out.
      if (avcodec_send_packet(video_, nullptr) >= 0) receivePictures();
      if (audio_ && avcodec_send_packet(audio_, nullptr) >= 0) receiveSound();
      break;
    }
    if (packet_->stream_index == videoStream_) {
      if (avcodec_send_packet(video_, packet_) >= 0) receivePictures();
    } else if (packet_->stream_index == audioStream_) {
      if (avcodec_send_packet(audio_, packet_) >= 0) receiveSound();
    }
    av_packet_unref(packet_);
  }
  std::lock_guard<std::mutex> g(lock_);
  decoderDone_ = true;
}

bool SdlVideo::play() {
  if (ended_) return false;
  if (started_) return true;
  // Set before the thread starts, as pushPicture() reads it there to know whether to wait for
  // room.
  started_ = true;
  start_ = clock_();
  thread_ = std::thread(&SdlVideo::decodeLoop, this);
  // The effect goes on before the channel starts, so that its first buffer already carries the
  // video's sound. If either step fails, the pictures run on without sound.
  if (silence_ && Mix_RegisterEffect(channel_, &SdlVideo::mixSound, nullptr, this) != 0) {
    soundOn_ = true;
    Mix_Volume(channel_, volume_);
    if (Mix_PlayChannel(channel_, silence_, -1) < 0) {
      Mix_UnregisterEffect(channel_, &SdlVideo::mixSound);
      soundOn_ = false;
    }
  }
  return true;
}

void SdlVideo::stop() {
  {
    // Set under the lock, or pushPicture() could test it, miss the wake-up and sleep on, and the
    // join would never return.
    std::lock_guard<std::mutex> g(lock_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
  if (soundOn_) {
    Mix_UnregisterEffect(channel_, &SdlVideo::mixSound);  // the mixer no longer reads this video's sound
    Mix_HaltChannel(channel_);
    soundOn_ = false;
  }
  // The renderer that made the texture must still exist here, also when the destructor is what
  // calls stop().
  if (texture_) {
    SDL_DestroyTexture(texture_);
    texture_ = nullptr;
  }
  ended_ = true;
}

bool SdlVideo::poll() {
  if (!started_ || ended_) return false;
  // The position in the video: 3 seconds after play() at speed 2 it is 6.
  const double now = (clock_() - start_) * speed_;
  std::optional<Picture> due;
  bool done = false;
  {
    std::lock_guard<std::mutex> g(lock_);
    // Late pictures are skipped: at 0.09 with 0, 0.04 and 0.08 queued, the last is shown and two
    // count as dropped.
    while (!queue_.empty() && queue_.front().pts <= now) {
      if (due) ++dropped_;
      due = std::move(queue_.front());
      queue_.pop_front();
    }
    done = decoderDone_ && queue_.empty();
  }
  wake_.notify_all();
  if (due) {
    show(*due);
    lastShown_ = due->pts;
    ++shown_;
  }
  // The last picture stays for its own length: with a time of 10.0 and 0.04 s a frame, the video
  // ends at 10.04.
  if (done && now >= lastShown_ + frameDuration_) {
    stop();
    return false;
  }
  return true;
}

void SdlVideo::show(const Picture& p) {
  if (!renderer_) return;
  if (!texture_) {
    // The size has to match the decoded pixels. On a little-endian machine the decoder's BGRA
    // bytes are SDL's ARGB8888, so they go in unconverted.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width_, height_);
    if (!texture_) return;
  }
  SDL_UpdateTexture(texture_, nullptr, p.pixels.data(), width_ * 4);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);  // stretched over the window
  SDL_RenderPresent(renderer_);
}

void SdlVideo::release() {
  if (silence_) Mix_FreeChunk(silence_);
  silence_ = nullptr;
  sws_freeContext(scaler_);
  scaler_ = nullptr;
  swr_free(&resampler_);
  av_frame_free(&frame_);
  av_packet_free(&packet_);
  avcodec_free_context(&video_);
  avcodec_free_context(&audio_);
  avformat_close_input(&format_);
}

}  // namespace

video::Video* openAvVideo(const AvVideoRequest& request) {
  if (!request.file || !request.clock) return nullptr;
  av_log_set_level(AV_LOG_FATAL);  // a damaged file is reported once, by the caller
  auto v = std::make_unique<SdlVideo>(request.renderer, request.channel, request.speed, request.clock);
  // A half-opened video is freed by v here; the release() below hands a good one to the caller.
  if (!v->openFile(request.file, request.maxWidth, request.maxHeight)) return nullptr;
  return v.release();
}

}  // namespace vsk::sdl
