#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {
class File;
class ReplacementFile;
enum class FileStatus;
}  // namespace platform

namespace schedule {

class ObjectStream;

// An object that writes itself on the data stream under a fixed type number.
class TStreamable {
 public:
  virtual ~TStreamable() = default;
  virtual int16_t StreamType() const = 0;
  virtual void WriteTo(ObjectStream& stream) const = 0;

 protected:
  TStreamable() = default;
  TStreamable(const TStreamable&) = default;
  TStreamable& operator=(const TStreamable&) = default;
};

// The stream's status codes; every one but stOk stays until the stream ends.
enum StreamStatus : int16_t {
  stOk = 0,
  stError = -1,       // the system refused a read or a write
  stInitError = -2,   // the file cannot be opened or created
  stReadError = -3,   // read past the end
  stWriteError = -4,  // a write could not store all bytes (full disk)
  stGetError = -5,    // Get met a type number it does not know (or not here)
  stPutError = -6,    // Put was handed a type it does not know
};

// The stream status for what the file layer reported.
StreamStatus StatusOf(platform::FileStatus status);

// The German text the save's error box shows for a status.
std::string StreamErrorText(int status);

// Where the bytes of a stream come from or go to. Read delivers all `size`
// bytes or fails; the stream zero-fills after a failure.
class StreamDevice {
 public:
  virtual ~StreamDevice() = default;
  virtual StreamStatus Read(void* data, std::size_t size) = 0;
  virtual StreamStatus Write(const void* data, std::size_t size) = 0;
  virtual StreamStatus Flush() { return stOk; }
  // The next `size` bytes where the device holds them in one piece, without
  // reading them; null otherwise. Skip then reads them.
  virtual const char* Peek(std::size_t) { return nullptr; }
  virtual void Skip(std::size_t) {}
  // How many bytes a Peek hands out now without reading.
  virtual std::size_t Held() const { return 0; }
};

// Reads an open file in large blocks; never reads past the size the file had
// when reading began, so a short file ends in stReadError, not in a hang.
class FileReader : public StreamDevice {
 public:
  explicit FileReader(platform::File& file);
  StreamStatus Read(void* data, std::size_t size) override;
  StreamStatus Write(const void* data, std::size_t size) override;
  // Tops the buffer up from the file when it holds fewer than `size` bytes.
  const char* Peek(std::size_t size) override;
  void Skip(std::size_t size) override;
  std::size_t Held() const override { return held_ - position_; }

 private:
  platform::File& file_;
  long long remaining_;  // below 0 after a failed read, whose status is failed_
  StreamStatus failed_ = stError;
  // Room for a block behind the bytes a Peek keeps; never zero-filled, only
  // the first held_ bytes are the file's.
  std::unique_ptr<char[]> buffer_;
  std::size_t held_ = 0;
  std::size_t position_ = 0;
};

// Collects the bytes for a ReplacementFile and hands them on in large blocks.
class ReplacementWriter : public StreamDevice {
 public:
  explicit ReplacementWriter(platform::ReplacementFile& file);
  StreamStatus Read(void* data, std::size_t size) override;
  StreamStatus Write(const void* data, std::size_t size) override;
  StreamStatus Flush() override;

 private:
  platform::ReplacementFile& file_;
  std::vector<char> buffer_;
};

// Bytes in memory, for tests and the fuzz target.
class MemoryDevice : public StreamDevice {
 public:
  MemoryDevice() = default;
  explicit MemoryDevice(std::string bytes) : bytes_(std::move(bytes)) {}
  StreamStatus Read(void* data, std::size_t size) override;
  StreamStatus Write(const void* data, std::size_t size) override;
  const char* Peek(std::size_t size) override;
  void Skip(std::size_t size) override;
  std::size_t Held() const override { return bytes_.size() - position_; }
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
  std::size_t position_ = 0;
};

// The object types a stream knows, each with its constructor from a stream.
class TypeRegistry {
 public:
  using Reader = std::unique_ptr<TStreamable> (*)(ObjectStream& stream);
  // A null reader declares a type that this program never builds from a file.
  void Register(int16_t type, Reader reader);
  bool Knows(int16_t type) const;
  Reader ReaderOf(int16_t type) const;

 private:
  std::vector<std::pair<int16_t, Reader>> types_;
};

class ObjectStream {
 public:
  ObjectStream(StreamDevice& device, const TypeRegistry& types);

  int16_t Status() const { return status_; }
  // Records a failure; the first one stays.
  void Error(int16_t status);

  // After any failure reads deliver zero bytes and writes do nothing.
  void ReadBytes(void* data, std::size_t size);
  void WriteBytes(const void* data, std::size_t size);
  int16_t ReadWord();  // 16-bit little-endian
  void WriteWord(int16_t value);

  // The type number, then the object's own fields; a null object is the word 0.
  void Put(const TStreamable* object);
  // Reads a type number and builds that object. The word 0 gives null with the
  // status unchanged. A number other than `expected` gives null and
  // stGetError, before anything of the object is read, so a damaged file can
  // neither nest objects nor put one type where another belongs.
  std::unique_ptr<TStreamable> Get(int16_t expected);

  // Get for a place where an object of type T must be: null also sets stGetError.
  template <class T>
  std::unique_ptr<T> GetRequired() {
    std::unique_ptr<TStreamable> object = Get(T::TypeNumber);
    if (!object) {
      Error(stGetError);
      return nullptr;
    }
    return std::unique_ptr<T>(static_cast<T*>(object.release()));
  }

  // Hands buffered bytes to the device; the status after the last write.
  int16_t Flush();

  // For whole records read or written in one piece: what Get would call for
  // a type (null when it would refuse the type), whether Put takes it, and the
  // device's Peek and Skip while the stream has not failed.
  TypeRegistry::Reader ReaderOf(int16_t type) const { return types_.ReaderOf(type); }
  bool Knows(int16_t type) const { return types_.Knows(type); }
  const char* Peek(std::size_t size);
  void Skip(std::size_t size);
  std::size_t Held() const { return status_ == stOk ? device_.Held() : 0; }

 private:
  StreamDevice& device_;
  const TypeRegistry& types_;
  int16_t status_ = stOk;
};

}  // namespace schedule
