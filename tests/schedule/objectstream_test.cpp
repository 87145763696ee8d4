/*
 * Runs the object stream over a memory device and checks the bytes and the status it leaves.
 * Objects and words are written into an empty device, or a device built from given bytes is read
 * back. After a failed call, later writes add no bytes and later reads deliver zeros.
 */
#include "schedule/objectstream.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/cp1252literal.h"
#include "schedule/datafile.h"
#include "schedule/timestamp.h"

namespace {

using schedule::MemoryDevice;
using schedule::ObjectStream;

class Unregistered : public schedule::TStreamable {
 public:
  int16_t StreamType() const override { return 4711; }
  // Put has to refuse the type before calling this, or the word would show in the memory that is
  // compared with an empty string.
  void WriteTo(ObjectStream& stream) const override { stream.WriteWord(1); }
};

TEST(ObjectStream, StatusTexts) {
  const struct {
    int status;
    const char* text;
  } cases[] = {
      {-1, "Zugriffsfehler"},
      {-2, "Stream kann nicht initialisiert werden"},
      {-3, "Leseversuch über das Ende des Stream hinaus"_cp},
      {-4, "Stream kann nicht erweitert werden"},
      {-5, "Get für einen unregistrierten Objekttyp"_cp},
      {-6, "Put für einen unregistrierten Objekttyp"_cp},
      {-7, "Nicht identifizierbarer Fehler des Streams"},
      {1, "Nicht identifizierbarer Fehler des Streams"},
  };
  for (const auto& c : cases) EXPECT_EQ(schedule::StreamErrorText(c.status), c.text) << c.status;
}

TEST(ObjectStream, PutWritesTheTypeThenTheFieldsLittleEndian) {
  MemoryDevice memory;
  ObjectStream stream(memory, schedule::DataFileTypes());
  const schedule::TStampObject stamp({5, 12, 1993, 12, 30, -2});
  stream.Put(&stamp);
  stream.Put(nullptr);
  EXPECT_EQ(stream.Status(), schedule::stOk);
  // Type 2000 is 0x07D0, so D0 07 comes first, then six field words, among them 1993 as C9 07 and
  // -2 as FE FF. The null object adds one zero word: 2 + 12 + 2 = 16 bytes.
  EXPECT_EQ(memory.Bytes(),
            std::string("Ð\x07\x05\x00\x0C\x00É\x07\x0C\x00\x1E\x00þÿ\x00\x00"_cp, 16));
}

TEST(ObjectStream, AfterPutOfAnUnknownTypeNothingMoreIsWritten) {
  MemoryDevice memory;
  ObjectStream stream(memory, schedule::DataFileTypes());
  const Unregistered unknown;
  stream.Put(&unknown);
  EXPECT_EQ(stream.Status(), schedule::stPutError);
  stream.WriteWord(7);
  const schedule::TStampObject stamp;
  stream.Put(&stamp);
  EXPECT_EQ(memory.Bytes(), "");
  EXPECT_EQ(stream.Status(), schedule::stPutError);
}

TEST(ObjectStream, ReadsAfterAFailureDeliverZeroBytes) {
  MemoryDevice memory(std::string("\x34\x12\x56", 3));
  ObjectStream stream(memory, schedule::DataFileTypes());
  EXPECT_EQ(stream.ReadWord(), 0x1234);
  char bytes[4] = {'x', 'x', 'x', 'x'};
  stream.ReadBytes(bytes, 4);  // only one byte left
  // The 0x56 that was still available is not handed over either.
  EXPECT_EQ(std::string(bytes, 4), std::string(4, '\0'));
  EXPECT_EQ(stream.Status(), schedule::stReadError);
  EXPECT_EQ(stream.ReadWord(), 0);
}

TEST(ObjectStream, GetOfAnUnknownTypeGivesNothing) {
  MemoryDevice memory(std::string("\x67\x12\x00\x00", 4));
  ObjectStream stream(memory, schedule::DataFileTypes());
  EXPECT_EQ(stream.Get(schedule::TTimeStamp::TypeNumber), nullptr);
  EXPECT_EQ(stream.Status(), schedule::stGetError);

  // A zero type word is what Put writes for a null object, so null here is a valid result and no
  // error.
  MemoryDevice zero(std::string(2, '\0'));
  ObjectStream absent(zero, schedule::DataFileTypes());
  EXPECT_EQ(absent.Get(schedule::TTimeStamp::TypeNumber), nullptr);
  EXPECT_EQ(absent.Status(), schedule::stOk);
}

}  // namespace
