#include "machine/sound/wav_sink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <limits>
#include <string_view>
#include <system_error>

#include "machine/sound/tone_wave.h"

namespace splane {
namespace {

constexpr std::size_t kHeaderBytes = 44;
constexpr const char* kNotARegularFile = "not a regular file";
constexpr std::uint32_t kBytesPerSample = 2;
// The sizes in the header are 32-bit counts that include the header.
constexpr std::uint32_t kMostDataBytes = std::numeric_limits<std::uint32_t>::max() - kHeaderBytes;

void put_tag(unsigned char* at, std::string_view tag) { std::copy(tag.begin(), tag.end(), at); }

void put_u16(unsigned char* at, std::uint32_t value) {
  at[0] = static_cast<unsigned char>(value & 0xff);
  at[1] = static_cast<unsigned char>((value >> 8) & 0xff);
}

// Low byte first, whatever the machine's own order: 48000 is 0xBB80 and is stored as 80 BB 00 00.
void put_u32(unsigned char* at, std::uint32_t value) {
  put_u16(at, value & 0xffff);
  put_u16(at + 2, value >> 16);
}

std::array<unsigned char, kHeaderBytes> wav_header(std::uint32_t data_bytes) {
  std::array<unsigned char, kHeaderBytes> header{};
  unsigned char* at = header.data();
  put_tag(at, "RIFF");
  // This size leaves out the tag and the size field itself, 8 bytes: 1920 bytes of data give 36 +
  // 1920 = 1956.
  put_u32(at + 4, static_cast<std::uint32_t>(kHeaderBytes - 8) + data_bytes);
  put_tag(at + 8, "WAVEfmt ");
  put_u32(at + 16, 16);  // the size of the format chunk
  put_u16(at + 20, 1);   // integer PCM
  put_u16(at + 22, 1);   // mono
  put_u32(at + 24, kSampleRate);
  put_u32(at + 28, kSampleRate * kBytesPerSample);
  put_u16(at + 32, kBytesPerSample);
  put_u16(at + 34, 8 * kBytesPerSample);
  put_tag(at + 36, "data");
  put_u32(at + 40, data_bytes);
  return header;
}

std::string error_text(int error) { return std::generic_category().message(error); }

// pwrite may take only part of the bytes, so the loop goes on from the first one not yet written.
// A length of 0 succeeds without a call.
bool write_all_at(int fd, const unsigned char* bytes, std::size_t length, off_t offset) {
  while (length > 0) {
    const ssize_t n = ::pwrite(fd, bytes, length, offset);
    if (n < 0 && errno == EINTR) continue;
    // A return of 0 sets no errno, yet the callers turn errno into the text of failure_.
    if (n == 0) errno = ENOSPC;
    if (n <= 0) return false;
    bytes += n;
    length -= static_cast<std::size_t>(n);
    offset += n;
  }
  return true;
}

}  // namespace

std::unique_ptr<WavSink> WavSink::create(const std::string& path, std::string& why) {
  // Not blocking, and emptied only once it is known to be a regular file:
  // a FIFO or a device of that name must neither hold the program up
  // before its first screen nor be written into.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    // A FIFO that no one reads, or a device with nothing behind it.
    why = errno == ENXIO ? kNotARegularFile : error_text(errno);
    return nullptr;
  }
  std::unique_ptr<WavSink> sink(new WavSink(fd));
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    why = error_text(errno);
    return nullptr;
  }
  if (!S_ISREG(status.st_mode)) {
    why = kNotARegularFile;
    return nullptr;
  }
  if (::ftruncate(fd, 0) != 0) {
    why = error_text(errno);
    return nullptr;
  }
  if (!sink->write_header()) {
    why = sink->failure_;
    return nullptr;
  }
  return sink;
}

WavSink::~WavSink() { ::close(fd_); }

bool WavSink::write(std::span<const std::int16_t> samples, const std::atomic<bool>& /*stop*/) {
  if (!failure_.empty()) return false;
  const std::size_t length = samples.size() * kBytesPerSample;
  // data_bytes_ never exceeds kMostDataBytes, so this subtraction cannot wrap, as a 32-bit sum
  // could.
  if (length > kMostDataBytes - data_bytes_) {
    failure_ = "the file has reached the largest size a WAV file can have";
    return false;
  }
  bytes_.resize(length);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    put_u16(&bytes_[kBytesPerSample * i], static_cast<std::uint16_t>(samples[i]));
  }
  // Samples first, then the header that counts them: a stop between the
  // two leaves a file that is correct up to the block before.
  if (!write_all_at(fd_, bytes_.data(), length, static_cast<off_t>(kHeaderBytes + data_bytes_))) {
    failure_ = error_text(errno);
    return false;
  }
  data_bytes_ += static_cast<std::uint32_t>(length);
  return write_header();
}

bool WavSink::write_header() {
  const std::array<unsigned char, kHeaderBytes> header = wav_header(data_bytes_);
  if (write_all_at(fd_, header.data(), header.size(), 0)) return true;
  failure_ = error_text(errno);
  return false;
}

}  // namespace splane
