/*
 * Moves objects and 16-bit words between memory and a byte device. ObjectStream puts a type number
 * before each object and finds the function that reads it back in a TypeRegistry; the devices
 * beneath it read a file through a buffer, collect writes for a replacement file, or work on bytes
 * in memory. The first error stays in ObjectStream: from then on it leaves the device alone and
 * reads deliver zeros. Buffered writes reach the replacement file for certain only after a final
 * Flush, whose result tells whether everything went well.
 */
#include "schedule/objectstream.h"

#include <algorithm>
#include <cstring>

#include "platform/core/cp1252literal.h"
#include "platform/core/file.h"

namespace schedule {
namespace {

constexpr std::size_t kBlockSize = 64 * 1024;
// A Peek keeps fewer bytes than a block, so a block always fits behind them;
// each read fills what is free, in half as many reads as blocks.
constexpr std::size_t kReadBufferSize = 2 * kBlockSize;

}  // namespace

StreamStatus StatusOf(platform::FileStatus status) {
  switch (status) {
    case platform::FileStatus::Ok:
      return stOk;
    case platform::FileStatus::AccessError:
      return stError;
    case platform::FileStatus::OpenError:
      return stInitError;
    case platform::FileStatus::EndOfFile:
      return stReadError;
    case platform::FileStatus::NoSpace:
      return stWriteError;
  }
  return stError;
}

// Meant for a failed status: stOk has no case here and gets the text for an unknown error.
std::string StreamErrorText(int status) {
  switch (status) {
    case stError:
      return "Zugriffsfehler";
    case stInitError:
      return "Stream kann nicht initialisiert werden";
    case stReadError:
      return "Leseversuch über das Ende des Stream hinaus"_cp;
    case stWriteError:
      return "Stream kann nicht erweitert werden";
    case stGetError:
      return "Get für einen unregistrierten Objekttyp"_cp;
    case stPutError:
      return "Put für einen unregistrierten Objekttyp"_cp;
    default:
      return "Nicht identifizierbarer Fehler des Streams";
  }
}

// remaining_ counts the bytes not yet fetched from the file, not those not yet handed out; -1
// later marks a failed read. The buffer starts uninitialised, so only the bytes from position_ up
// to held_ may be used.
FileReader::FileReader(platform::File& file)
    : file_(file),
      remaining_(file.Size()),
      buffer_(std::make_unique_for_overwrite<char[]>(kReadBufferSize)) {}

// At the end of the file, `data` may already hold part of what was asked for when stReadError
// comes back.
StreamStatus FileReader::Read(void* data, std::size_t size) {
  if (remaining_ < 0) return failed_;
  auto* out = static_cast<char*>(data);
  while (size > 0) {
    if (position_ == held_) {
      if (remaining_ == 0) return stReadError;
      // Asks for no more than the file has left: 200000 bytes arrive as 131072 and then 68928.
      const auto block = static_cast<std::size_t>(
          std::min<long long>(remaining_, static_cast<long long>(kReadBufferSize)));
      held_ = 0;
      position_ = 0;
      const StreamStatus status = StatusOf(file_.Read(buffer_.get(), block));
      if (status != stOk) {
        remaining_ = -1;
        failed_ = status;
        return status;
      }
      held_ = block;
      remaining_ -= static_cast<long long>(block);
    }
    const std::size_t n = std::min(size, held_ - position_);
    std::memcpy(out, buffer_.get() + position_, n);
    position_ += n;
    out += n;
    size -= n;
  }
  return stOk;
}

// Does not move the position; the pointer holds until the next Read or Peek, which may refill the
// buffer. Null can also mean that too few bytes are left or that `size` exceeds what a refill
// allows, so it is not an error in itself.
const char* FileReader::Peek(std::size_t size) {
  const std::size_t held = held_ - position_;
  if (held < size) {
    if (remaining_ <= 0 || size > kBlockSize) return nullptr;
    // The bytes not read yet move to the front, the file fills the rest.
    std::memmove(buffer_.get(), buffer_.get() + position_, held);
    held_ = held;
    position_ = 0;
    const auto more = static_cast<std::size_t>(
        std::min<long long>(remaining_, static_cast<long long>(kReadBufferSize - held)));
    if (const StreamStatus status = StatusOf(file_.Read(buffer_.get() + held, more));
        status != stOk) {
      // As a Read across the bad block: the next read fails with its status.
      remaining_ = -1;
      failed_ = status;
      return nullptr;
    }
    held_ = held + more;
    remaining_ -= static_cast<long long>(more);
    // The file ended early; the bytes stay held, and a Read can still take them.
    if (held_ < size) return nullptr;
  }
  return buffer_.get() + position_;
}

// Goes no further than the bytes already in the buffer, so it suits only what a Peek has just
// shown.
void FileReader::Skip(std::size_t size) { position_ += std::min(size, held_ - position_); }

StreamStatus FileReader::Write(const void*, std::size_t) { return stError; }

ReplacementWriter::ReplacementWriter(platform::ReplacementFile& file) : file_(file) {
  buffer_.reserve(kBlockSize);
}

StreamStatus ReplacementWriter::Read(void*, std::size_t) { return stError; }

StreamStatus ReplacementWriter::Write(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  // A large piece goes to the file as it is, behind what is buffered.
  if (size >= kBlockSize / 2) {
    // The buffered bytes must go first, or the pieces would land in the file out of order.
    if (const StreamStatus status = Flush(); status != stOk) return status;
    return StatusOf(file_.Write(bytes, size));
  }
  buffer_.insert(buffer_.end(), bytes, bytes + size);
  // The buffer can pass 64 KB before it is written: 65535 bytes held plus a piece of 32767 make
  // 98302. A write error may thus surface only at a later call.
  return buffer_.size() >= kBlockSize ? Flush() : stOk;
}

StreamStatus ReplacementWriter::Flush() {
  if (buffer_.empty()) return stOk;
  const StreamStatus status = StatusOf(file_.Write(buffer_.data(), buffer_.size()));
  // Emptied after a failure too, so the same bytes are not offered again.
  buffer_.clear();
  return status;
}

// All or nothing, unlike FileReader: a short read copies no bytes and moves to the end.
StreamStatus MemoryDevice::Read(void* data, std::size_t size) {
  if (bytes_.size() - position_ < size) {
    position_ = bytes_.size();
    return stReadError;
  }
  std::memcpy(data, bytes_.data() + position_, size);
  position_ += size;
  return stOk;
}

StreamStatus MemoryDevice::Write(const void* data, std::size_t size) {
  bytes_.append(static_cast<const char*>(data), size);
  return stOk;
}

const char* MemoryDevice::Peek(std::size_t size) {
  return bytes_.size() - position_ >= size ? bytes_.data() + position_ : nullptr;
}

void MemoryDevice::Skip(std::size_t size) {
  position_ += std::min(size, bytes_.size() - position_);
}

void TypeRegistry::Register(int16_t type, Reader reader) { types_.emplace_back(type, reader); }

bool TypeRegistry::Knows(int16_t type) const {
  return std::any_of(types_.begin(), types_.end(),
                     [type](const auto& t) { return t.first == type; });
}

// With a type registered twice, the earlier entry wins.
TypeRegistry::Reader TypeRegistry::ReaderOf(int16_t type) const {
  for (const auto& t : types_) {
    if (t.first == type) return t.second;
  }
  return nullptr;
}

ObjectStream::ObjectStream(StreamDevice& device, const TypeRegistry& types)
    : device_(device), types_(types) {}

// Passing stOk changes nothing, so device results can be handed in unchecked.
void ObjectStream::Error(int16_t status) {
  if (status_ == stOk) status_ = status;
}

void ObjectStream::ReadBytes(void* data, std::size_t size) {
  if (status_ == stOk) Error(device_.Read(data, size));
  // Also wipes what a device copied before it failed.
  if (status_ != stOk) std::memset(data, 0, size);
}

void ObjectStream::WriteBytes(const void* data, std::size_t size) {
  if (status_ == stOk) Error(device_.Write(data, size));
}

// Low byte first: 0x34 0x12 gives 0x1234, and 0xFF 0xFF gives -1.
int16_t ObjectStream::ReadWord() {
  unsigned char bytes[2];
  ReadBytes(bytes, 2);
  return static_cast<int16_t>(bytes[0] | (bytes[1] << 8));
}

void ObjectStream::WriteWord(int16_t value) {
  const auto u = static_cast<uint16_t>(value);
  const unsigned char bytes[2] = {static_cast<unsigned char>(u & 0xFF),
                                  static_cast<unsigned char>(u >> 8)};
  WriteBytes(bytes, 2);
}

// A null object is stored as the word 0, so no type may use 0 as its number. An unregistered type
// writes nothing and sets stPutError.
void ObjectStream::Put(const TStreamable* object) {
  if (!object) {
    WriteWord(0);
    return;
  }
  if (!types_.Knows(object->StreamType())) {
    Error(stPutError);
    return;
  }
  WriteWord(object->StreamType());
  object->WriteTo(*this);
}

// Null with status stOk means a null object was stored. Conversely, an object can come back
// although its reader hit an error, with zeros in what it read after that, so the status has to be
// checked either way.
std::unique_ptr<TStreamable> ObjectStream::Get(int16_t expected) {
  const int16_t type = ReadWord();
  if (status_ != stOk || type == 0) return nullptr;
  const TypeRegistry::Reader reader = types_.ReaderOf(type);
  if (type != expected || !reader) {
    Error(stGetError);
    return nullptr;
  }
  return reader(*this);
}

const char* ObjectStream::Peek(std::size_t size) {
  return status_ == stOk ? device_.Peek(size) : nullptr;
}

void ObjectStream::Skip(std::size_t size) {
  if (status_ == stOk) device_.Skip(size);
}

int16_t ObjectStream::Flush() {
  if (status_ == stOk) Error(device_.Flush());
  return status_;
}

}  // namespace schedule
