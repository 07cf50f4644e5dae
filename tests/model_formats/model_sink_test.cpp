// The buffered sink: bytes arrive in order whatever the buffer size, earlier
// bytes can be patched wherever they are, and write failures are not lost.
#include "model_formats/model_sink.h"

#include "common/atomic_file.h"

#include <gtest/gtest.h>

#include <string>

#include "model_formats/model_formats_test_util.h"
#include "test_util.h"

using namespace hlm;

namespace {

// A text of `size` bytes that shows misplaced or lost chunks.
std::string numbered_bytes(std::size_t size) {
  std::string text;
  // Appends each index with a comma until the text reaches `size`, then cuts it: size 5 gives
  // "0,1,2," cut to "0,1,2", so a lost or moved chunk shifts the numbers visibly.
  for (std::size_t i = 0; text.size() < size; ++i) text += std::to_string(i) + ",";
  text.resize(size);
  return text;
}

// Appends `data` through every kind of write the writers use, large pieces
// that bypass the buffer among them.
void write_mixed(ModelSink& sink, const std::string& data) {
  std::size_t at = 0;
  // Steps run 1, 4, 13, 40, 121, 364, … and wrap below 5001; each 40th piece, at n % 40 == 20, is
  // made larger than kDirectWrite. The min clamps every piece to the bytes left, so the last one
  // may be short.
  for (std::size_t step = 1, n = 0; at < data.size(); step = step * 3 % 5000 + 1, ++n) {
    const std::size_t size =
        std::min(n % 40 == 20 ? ModelSink::kDirectWrite + step : step, data.size() - at);
    if (size == 1) {
      sink.put(static_cast<unsigned char>(data[at]));
    } else if (size <= ModelSink::kMaxReserve && step % 2) {
      char* cursor = sink.reserve(size);
      data.copy(cursor, size, at);
      sink.commit(cursor + size);
    } else {
      sink.write(data.data() + at, size);
    }
    at += size;
  }
}

TEST(model_writer, bytes_arrive_in_order_for_any_buffer_size) {
  const std::string data = numbered_bytes(600000);
  for (std::size_t capacity :
       {std::size_t{0}, std::size_t{4096}, std::size_t{10007}, ModelSink::kDefaultCapacity}) {
    SCOPED_TRACE(capacity);
    std::string memory = "kept:";
    ModelSink to_memory(memory, capacity);
    write_mixed(to_memory, data);
    // size() counts only the bytes written through the sink, not the "kept:" text the string
    // already held, which must stay in front of the output.
    EXPECT_EQ(to_memory.size(), data.size());
    ASSERT_TRUE(to_memory.flush());
    EXPECT_TRUE(memory == "kept:" + data);

    hlm_test::TempDir dir;
    {
      model_test::OutputFile file(dir / "out");
      ModelSink to_file(file.get(), capacity);
      write_mixed(to_file, data);
      ASSERT_TRUE(to_file.flush());
    }
    EXPECT_TRUE(hlm_test::read_file(dir / "out") == data);
  }
}

TEST(model_writer, patches_reach_bytes_in_the_buffer_and_bytes_already_written) {
  const std::string data = numbered_bytes(20000);
  const unsigned char mark[4] = {'#', '#', '#', '#'};
  std::string expected = data;
  // Patch offsets count from the sink's first byte, so offset 80 is unaffected by the "kept:"
  // prefix of the memory string.
  expected.replace(80, 4, "####");     // gone to the destination when patched
  expected.replace(19990, 4, "####");  // still in the buffer when patched
  expected += "tail";

  std::string memory = "kept:";
  ModelSink to_memory(memory, 4096);
  hlm_test::TempDir dir;
  {
    model_test::OutputFile file(dir / "out");
    ModelSink to_file(file.get(), 4096);
    for (ModelSink* sink : {&to_memory, &to_file}) {
      sink->write(data.data(), data.size());
      EXPECT_TRUE(sink->patch(80, mark, 4));
      EXPECT_TRUE(sink->patch(19990, mark, 4));
      sink->write("tail", 4);  // appending goes on at the end
      EXPECT_TRUE(sink->flush());
    }
  }
  EXPECT_TRUE(memory == "kept:" + expected);
  EXPECT_TRUE(hlm_test::read_file(dir / "out") == expected);
}

TEST(model_writer, a_large_piece_goes_after_the_buffered_bytes_and_can_be_patched) {
  const std::string head = "header";
  const std::string large = numbered_bytes(ModelSink::kDirectWrite + 10);
  const unsigned char mark[4] = {'#', '#', '#', '#'};
  std::string expected = head + large + "tail";
  // Offset 106 falls inside the large piece, which went past the buffer after "header" was
  // buffered.
  expected.replace(head.size() + 100, 4, "####");

  std::string memory;
  ModelSink to_memory(memory, 4096);
  hlm_test::TempDir dir;
  {
    model_test::OutputFile file(dir / "out");
    ModelSink to_file(file.get(), 4096);
    for (ModelSink* sink : {&to_memory, &to_file}) {
      sink->write(head.data(), head.size());
      sink->write(large.data(), large.size());
      EXPECT_EQ(sink->size(), head.size() + large.size());
      EXPECT_TRUE(sink->patch(head.size() + 100, mark, 4));
      sink->write("tail", 4);
      EXPECT_TRUE(sink->flush());
    }
  }
  EXPECT_TRUE(memory == expected);
  EXPECT_TRUE(hlm_test::read_file(dir / "out") == expected);
}

TEST(model_writer, patch_outside_the_written_bytes_fails) {
  std::string memory;
  ModelSink sink(memory);
  sink.write("0123456789", 10);
  const unsigned char mark[4] = {'#', '#', '#', '#'};
  // Bytes 8 to 11 reach past the 10 written; the failure sticks, so ok() and flush() both report
  // it afterwards.
  EXPECT_FALSE(sink.patch(8, mark, 4));
  EXPECT_FALSE(sink.ok());
  EXPECT_FALSE(sink.flush());
}

TEST(model_writer, write_failures_are_reported_by_flush) {
  const std::string data = numbered_bytes(100000);
  {  // a real full device
    model_test::OutputFile full("/dev/full");
    ASSERT_NE(full.get(), nullptr);
    // Unbuffered, each fwrite to /dev/full fails at once rather than at fclose, and 100000 bytes
    // overflow the 4096-byte buffer, so ok() is already false before flush.
    std::setvbuf(full.get(), nullptr, _IONBF, 0);
    ModelSink sink(full.get(), 4096);
    sink.write(data.data(), data.size());
    EXPECT_FALSE(sink.ok());
    EXPECT_FALSE(sink.flush());
  }
  {  // the seam: the disk fills up after 50000 bytes
    hlm_test::TempDir dir;
    model_test::OutputFile file(dir / "out");
    // The first 49000 bytes stay under the limit and flush; the rest cross 50000 and must fail.
    simulate_full_disk_after(50000);
    ModelSink sink(file.get(), 4096);
    sink.write(data.data(), 49000);
    EXPECT_TRUE(sink.flush());
    sink.write(data.data() + 49000, data.size() - 49000);
    EXPECT_FALSE(sink.flush());
    // Lifts the limit so later tests write normally.
    simulate_full_disk_after(std::nullopt);
  }
  {  // no file at all
    ModelSink sink(static_cast<std::FILE*>(nullptr));
    EXPECT_FALSE(sink.ok());
  }
}

}  // namespace
