// The picture library: member names, the member search, writing a library,
// drawing from a file (and drawing nothing on every kind of bad file), and
// where the program looks for the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/pcx.h"
#include "platform/picture_library.h"
#include "test_support.h"

namespace km {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes bytes_of(std::string_view s) { return Bytes(s.begin(), s.end()); }

std::string found_text(const Bytes& library, std::string_view name) {
  const auto member = find_library_member(library, name);
  if (!member) return "<none>";
  return std::string(member->begin(), member->end());
}

// A library laid out by hand, as another writer might: names padded with
// zero bytes, the bytes that are not read filled with noise.
struct HandLibrary {
  // Only byte 0 of the library header is set to a meaningful value; a search that relied on
  // another header byte would meet 0xEE and fail.
  Bytes bytes = Bytes(kLibraryHeaderSize, 0xEE);
  HandLibrary() { bytes[0] = 0x70; }
  // The length is given apart from the data so that a member can claim more bytes than it has, as
  // in add(name, "men", 4). Returning *this lets calls be chained.
  HandLibrary& add(std::string_view stored_name, std::string_view data, std::uint32_t length) {
    Bytes header(kMemberHeaderSize, 0xAB);
    header[0] = 1;
    // The name takes bytes 1 to 12. A shorter one is filled up with zero bytes, a longer one is
    // cut at 12.
    for (std::size_t i = 0; i < 12; ++i) header[1 + i] = i < stored_name.size() ? stored_name[i] : 0;
    // The length is stored low byte first in bytes 14 to 17, so 4 becomes 04 00 00 00. Byte 13
    // keeps its noise.
    for (int i = 0; i < 4; ++i) header[14 + i] = static_cast<std::uint8_t>(length >> (8 * i));
    bytes.insert(bytes.end(), header.begin(), header.end());
    bytes.insert(bytes.end(), data.begin(), data.end());
    return *this;
  }
  HandLibrary& add(std::string_view stored_name, std::string_view data) {
    return add(stored_name, data, static_cast<std::uint32_t>(data.size()));
  }
};

TEST(LibraryMemberName, UpperCasedAndPaddedTo8Dot3) {
  struct Case {
    const char* name;
    const char* stored;
  };
  // The base name is cut or padded to 8 characters and the extension is cut to 3, but a short
  // extension is not padded: "a.b" gives 10 characters. Without a dot in the name, none is added.
  // A name already in stored form comes out unchanged.
  const Case cases[] = {
      {"1.pbr", "1       .PBR"},
      {"karmit.pbr", "KARMIT  .PBR"},
      {"RUVO.PBR", "RUVO    .PBR"},
      {"1       .PBR", "1       .PBR"},
      {"pelmar", "PELMAR  "},
      {"a.b", "A       .B"},
      {"verylongname.pbrx", "VERYLONG.PBR"},
  };
  for (const Case& c : cases) EXPECT_EQ(library_member_name(c.name), c.stored) << c.name;
}

TEST(LibrarySearch, FindsByNameInAnySpelling) {
  const auto library = HandLibrary{}.add("RUVO    .PBR", "splash").add("1       .PBR", "menu").bytes;
  // "1 .pbr" has a single blank before the dot, so blanks have to be evened out as well as case.
  for (const char* name : {"1.pbr", "1.PBR", "1       .PBR", "1 .pbr"})
    EXPECT_EQ(found_text(library, name), "menu") << name;
  EXPECT_EQ(found_text(library, "ruvo.pbr"), "splash");
}

TEST(LibrarySearch, SkipsOtherMembersByTheirLength) {
  // The first member's data holds what looks like a member header for "1.pbr":
  // only skipping by length keeps the search from finding it.
  HandLibrary inner;
  // Building the decoy through a whole library gives it a genuine member header; the next line
  // strips the library header and leaves just the member.
  inner.add("1       .PBR", "decoy");
  const std::string disguised(inner.bytes.begin() + kLibraryHeaderSize, inner.bytes.end());
  const auto library = HandLibrary{}.add("2       .PBR", disguised).add("1       .PBR", "real").bytes;
  EXPECT_EQ(found_text(library, "1.pbr"), "real");
  EXPECT_EQ(found_text(library, "2.pbr"), disguised);
}

TEST(LibrarySearch, FirstMatchWins) {
  const auto library = HandLibrary{}.add("3       .PBR", "first").add("3       .PBR", "second").bytes;
  EXPECT_EQ(found_text(library, "3.pbr"), "first");
}

TEST(LibrarySearch, EmptyMembersAreSkipped) {
  // A length of 0 moves the search on by the header alone, and the next member starts right there.
  // The empty member itself still counts as found.
  const auto library = HandLibrary{}.add("4       .PBR", "").add("5       .PBR", "five").bytes;
  EXPECT_EQ(found_text(library, "5.pbr"), "five");
  EXPECT_EQ(found_text(library, "4.pbr"), "");
}

TEST(LibrarySearch, FindsNothingInBadLibraries) {
  struct Case {
    const char* what;
    Bytes library;
    const char* name;
  };
  Bytes wrong_signature = HandLibrary{}.add("1       .PBR", "menu").bytes;
  wrong_signature[0] = 0x71;
  Bytes not_a_member = HandLibrary{}.add("2       .PBR", "x").add("1       .PBR", "menu").bytes;
  // The first member's data is the single byte "x", hence the + 1. A header that doesn't start
  // with 1 ends the search, so the intact "1.pbr" header is not recognised.
  not_a_member[kLibraryHeaderSize + kMemberHeaderSize + 1] = 0;  // second header's byte 0
  const Case cases[] = {
      {"empty file", {}, "1.pbr"},
      {"header only, cut", Bytes(kLibraryHeaderSize - 1, 0x70), "1.pbr"},
      {"wrong first byte", wrong_signature, "1.pbr"},
      {"no members", HandLibrary{}.bytes, "1.pbr"},
      {"name absent", HandLibrary{}.add("2       .PBR", "x").bytes, "1.pbr"},
      {"name is a prefix", HandLibrary{}.add("11      .PBR", "x").bytes, "1.pbr"},
      {"other extension", HandLibrary{}.add("1       .PCX", "x").bytes, "1.pbr"},
      {"member header cut", bytes_of(std::string(1, '\x70') + std::string(kLibraryHeaderSize + 40, '\1')), "1.pbr"},
      {"matching member cut short", HandLibrary{}.add("1       .PBR", "men", 4).bytes, "1.pbr"},
      {"length runs far past the end",
       HandLibrary{}.add("2       .PBR", "x", 0xFFFFFFFF).add("1       .PBR", "menu").bytes, "1.pbr"},
      {"a header that is not a member's", not_a_member, "1.pbr"},
  };
  for (const Case& c : cases) EXPECT_EQ(found_text(c.library, c.name), "<none>") << c.what;
}

TEST(LibraryBuild, WritesTheLayoutTheSearchReads) {
  const LibraryMember members[] = {{"ruvo.pbr", bytes_of("splash")}, {"1.PBR", bytes_of("menu")}};
  const Bytes library = build_library(members);
  // 6 and 4 are the lengths of "splash" and "menu"; nothing is added between members or at the
  // end.
  ASSERT_EQ(library.size(), kLibraryHeaderSize + 2 * kMemberHeaderSize + 6 + 4);
  EXPECT_EQ(library[0], 0x70);
  // Points at the second member's header, behind the 6 bytes of "splash".
  const auto second = library.begin() + kLibraryHeaderSize + kMemberHeaderSize + 6;
  EXPECT_EQ(second[0], 1);
  EXPECT_EQ(std::string(second + 1, second + 13), "1       .PBR");
  EXPECT_EQ(second[14] | second[15] << 8 | second[16] << 16 | second[17] << 24, 4);
  EXPECT_EQ(found_text(library, "RUVO.pbr"), "splash");
  EXPECT_EQ(found_text(library, "1.pbr"), "menu");
}

// The pixels hold 1 to 15 in reading order. None is 0, so a drawn pixel differs from a cleared
// surface, and each value tells its position: y * 5 + x + 1.
IndexedImage small_picture() {
  IndexedImage image;
  image.width = 5;
  image.height = 3;
  for (int i = 0; i < 15; ++i) image.pixels.push_back(static_cast<std::uint8_t>(i + 1));
  return image;
}

// GoogleTest builds a new fixture for each test, so every test starts with its own directory,
// surface and encoded picture.
struct LibraryFile : ::testing::Test {
  test::TempDir dir{"karmitas-piclib"};
  std::unique_ptr<Surface> surface = std::make_unique<Surface>();
  Bytes picture = encode_pcx(small_picture(), standard_palette());

  std::string write(const Bytes& bytes, const std::string& name = "pelmar.lib") {
    const fs::path path = dir.path() / name;
    // The stream is a temporary that closes at the end of this statement, so the bytes are written
    // out before the path is handed back.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }
  Bytes library_with(Bytes data) {
    // The sound "other.pbr" stands in front, so finding "1.pbr" takes a skip over a real member,
    // and a test can damage "1.pbr" and still have a good neighbour to draw.
    const LibraryMember members[] = {{"other.pbr", picture}, {"1.pbr", std::move(data)}};
    return build_library(members);
  }
};

TEST_F(LibraryFile, DrawsTheMemberAsColourIndices) {
  // Makes the surface's palette differ from the standard one stored in the picture; otherwise
  // applying the picture's palette would go unnoticed.
  surface->set_palette_entry(3, {0, 0, 0});
  const Palette palette = surface->palette();
  const PictureLibrary pictures(write(library_with(picture)));
  ASSERT_TRUE(pictures.draw(*surface, "1.pbr", 35, 340));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(surface->pixel(35 + x, 340 + y), y * 5 + x + 1);
  // The picture covers columns 35 to 39, so 34 and 40 are its nearest neighbours and have to stay
  // untouched.
  EXPECT_EQ(surface->pixel(34, 340), 0);
  EXPECT_EQ(surface->pixel(40, 340), 0);
  EXPECT_EQ(surface->palette(), palette) << "the picture's own palette is not applied";
}

TEST_F(LibraryFile, ReadsTheFileOnceAndKeepsWhatItDecoded) {
  const std::string path = write(library_with(picture));
  const PictureLibrary pictures(path);
  ASSERT_TRUE(pictures.draw(*surface, "1.pbr", 0, 0));
  const auto first = surface->pixels();
  // Neither a changed nor a removed file is read again within the run.
  IndexedImage dot;
  dot.width = dot.height = 1;
  dot.pixels = {13};
  write(library_with(encode_pcx(dot, standard_palette())), "other.lib");
  // Puts a different library under the same path while the object is alive. A second read would
  // draw the single dot of colour 13 and not the first picture.
  fs::rename(dir.path() / "other.lib", path);
  surface->clear(0);
  // The other spelling has to reach the same decoded picture, and the clear before it means that
  // matching pixels can only come from a new drawing.
  ASSERT_TRUE(pictures.draw(*surface, "1.PBR", 0, 0));
  EXPECT_EQ(surface->pixels(), first);
  fs::remove(path);
  surface->clear(0);
  EXPECT_TRUE(pictures.draw(*surface, "1.pbr", 0, 0));
  EXPECT_EQ(surface->pixels(), first);
  // A member looked up in vain stays absent.
  EXPECT_FALSE(pictures.draw(*surface, "7.pbr", 0, 0));
  // Asked twice because the second call comes after the failure has been noted, and it has to fail
  // as well.
  EXPECT_FALSE(pictures.draw(*surface, "7.pbr", 0, 0));
}

// A member that claims 4096 x 4096 pixels and 65,535 bytes per plane row is
// refused by its header, and one with all the runs of 63 that such a picture
// would need makes a file too large to be a picture library at all.
TEST_F(LibraryFile, ACraftedGiantMemberDrawsNothing) {
  Bytes giant = picture;
  giant.resize(128);
  giant[8] = 0xFF, giant[9] = 0x0F, giant[10] = 0xFF, giant[11] = 0x0F;  // 4096 x 4096
  giant[66] = 0xFF, giant[67] = 0xFF;                                    // 65,535 bytes per plane row
  // Rounds up to whole runs: 65,535 * 4 * 4096 = 1,073,725,440 bytes need 17,043,261 runs of 63.
  // At two bytes a run, the data alone takes about 34 million bytes.
  const std::size_t runs = (std::size_t{0xFFFF} * 4 * 4096 + 62) / 63;
  Bytes header_only = giant;
  header_only.resize(128 + 2 * 4096, 0xC1);
  giant.resize(128 + 2 * runs, 0x55);
  // 0xFF is a run mark with the count 63 in its low six bits; the 0x55 behind it is the value
  // repeated.
  for (std::size_t k = 0; k < runs; ++k) giant[128 + 2 * k] = 0xFF;
  surface->clear(7);
  const auto before = surface->pixels();
  const PictureLibrary small(write(library_with(header_only), "small.lib"));
  EXPECT_FALSE(small.draw(*surface, "1.pbr", 0, 0));
  EXPECT_EQ(surface->pixels(), before);
  // The refusal concerns one member only, so the good picture in the same file still draws.
  EXPECT_TRUE(small.draw(*surface, "other.pbr", 0, 0));
  // The successful draw above changed the surface, so it is filled again to match the saved
  // pixels.
  surface->clear(7);
  const PictureLibrary large(write(library_with(giant), "large.lib"));
  EXPECT_FALSE(large.draw(*surface, "1.pbr", 0, 0));
  // Here the whole file is turned down for its size, which makes even the good member unavailable.
  EXPECT_FALSE(large.draw(*surface, "other.pbr", 0, 0));
  EXPECT_EQ(surface->pixels(), before);
}

TEST_F(LibraryFile, BadFilesDrawNothing) {
  Bytes wrong_signature = library_with(picture);
  wrong_signature[0] = 0;
  Bytes cut_picture = picture;
  cut_picture.resize(cut_picture.size() - 3);
  Bytes bad_picture = picture;
  bad_picture[65] = 1;  // one plane
  Bytes truncated_library = library_with(picture);
  // "1.pbr" is the last member, so losing the file's final byte leaves its stated length one more
  // than what is there.
  truncated_library.resize(truncated_library.size() - 1);

  struct Case {
    const char* what;
    std::string path;
    const char* name;
  };
  const Case cases[] = {
      {"missing file", (dir.path() / "absent.lib").string(), "1.pbr"},
      {"a directory", dir.path().string(), "1.pbr"},
      {"wrong first byte", write(wrong_signature, "a.lib"), "1.pbr"},
      {"missing name", write(library_with(picture), "b.lib"), "7.pbr"},
      {"member cut at the end of the file", write(truncated_library, "c.lib"), "1.pbr"},
      {"cut PCX", write(library_with(cut_picture), "d.lib"), "1.pbr"},
      {"malformed PCX", write(library_with(bad_picture), "e.lib"), "1.pbr"},
      {"empty member", write(library_with({}), "f.lib"), "1.pbr"},
      {"empty file", write({}, "g.lib"), "1.pbr"},
  };
  // The picture holds 7 in just one of its 15 pixels, so even a partly drawn picture would show
  // against this fill.
  surface->clear(7);
  const auto before = surface->pixels();
  for (const Case& c : cases) {
    // A new PictureLibrary for each row, so no result kept from an earlier file can answer for
    // this one.
    EXPECT_FALSE(PictureLibrary(c.path).draw(*surface, c.name, 10, 10)) << c.what;
    EXPECT_EQ(surface->pixels(), before) << c.what;
  }
}

// Runs a test body in another working directory and comes back.
struct InDirectory {
  // The member initialiser runs before the constructor's body, so this holds the old directory and
  // not the new one.
  fs::path saved = fs::current_path();
  explicit InDirectory(const fs::path& dir) { fs::current_path(dir); }
  // Runs on every way out of the scope, including a failed ASSERT, so later tests don't inherit
  // the changed directory.
  ~InDirectory() { fs::current_path(saved); }
};

// The files are created from the last place searched to the first, so each new one has to take
// over from those already there.
TEST_F(LibraryFile, LocatedInTheCurrentDirectoryThenShareThenBesideTheProgram) {
  const fs::path root = dir.path();
  fs::create_directories(root / "prefix" / "bin");
  fs::create_directories(root / "prefix" / "share" / "karmitas");
  fs::create_directories(root / "work");
  const std::string program = (root / "prefix" / "bin" / "karmitas").string();
  const fs::path beside = root / "prefix" / "bin" / "pelmar.lib";
  const fs::path shared = root / "prefix" / "share" / "karmitas" / "pelmar.lib";
  const fs::path current = root / "work" / "pelmar.lib";
  InDirectory in(root / "work");

  EXPECT_EQ(locate_picture_library(program), "pelmar.lib") << "nothing anywhere: the plain name";
  std::ofstream(beside) << "x";
  // Compares the files themselves and not the path texts, so the result may spell the path in
  // another way, for example with "..".
  EXPECT_TRUE(fs::equivalent(locate_picture_library(program), beside));
  std::ofstream(shared) << "x";
  EXPECT_TRUE(fs::equivalent(locate_picture_library(program), shared));
  std::ofstream(current) << "x";
  // The same text as when nothing was found, but now it shows that the current directory comes
  // before the other two, which both hold a file by this point.
  EXPECT_EQ(locate_picture_library(program), "pelmar.lib");
}

}  // namespace
}  // namespace km
