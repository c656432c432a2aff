// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/docstore/document.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "outside/docstore/pagemarkitem.h"
#include "outside/docstore/pagivane.h"
#include "outside/docstore/section.h"
#include "outside/docstore/storecore.h"
#include "outside/docstore/storeerrors.h"
#include "outside/docstore/tests/docdump.h"
#include "platform/core/errors.h"
#include "platform/core/roots.h"
#include "platform/testing/testroots.h"

namespace zt::docstore {
namespace {

using testing::Dump;
using testing::TinyTiff;
using zt::testing::ReadFile;
using zt::testing::WriteFile;

int32_t ErrorOf(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const Error& e) {
    return e.Number();
  }
  return 0;
}

class DocumentTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = zt::testing::MakeTempDir("doc"); }

  std::string File(const std::string& name, const std::string& bytes) {
    const std::string p = dir + "/" + name;
    WriteFile(p, bytes);
    return p;
  }

  // A document with every kind of page content, sub-sections, tags, marks
  // and bookmarks.
  std::shared_ptr<Document> Rich() {
    auto d = store.CreateDocument();
    d->SetTag("ZTessalyVersion=3.0;PageNumberOffset=2;Angle=90\xC2\xB0,1,2;");
    d->SetHasThumbnails(true);
    auto pages = d->RootSection()->Pages();
    auto p1 = pages->Add();
    p1->CopyTextPictureToPage(File("p1.tif", TinyTiff(0)), true);
    p1->SetTag("OCRChars=12;OCREngine=1;");
    p1->SetXCoordinate(-120);
    p1->SetYCoordinate(4000);
    p1->SetZoom(150);
    p1->SetContainsOCRInfo(true);
    p1->OCRStream()->Write(std::string("OCR\0page\xff", 9));
    p1->SetContainsOCRInfo2(true);
    p1->OCRStream2()->Write("zones");
    p1->SetContainsModifiedOCRInfo(true);
    p1->SetContainsColorJPEG(true);
    p1->ColorInfoStream()->Write(std::string(5000, 'c'));
    p1->SetContainsThumbnail(true);
    p1->ThumbnailStream()->Write("thumb");
    auto hl = p1->Highlights();
    auto h = hl->Add();  // a highlight: TagType never written
    h->SetStart(3);
    h->SetLength(5);
    h->SetColor(2);
    h->SetTag("Ellipse=True;");
    auto sticky = hl->Add();
    sticky->SetTagType(0);
    sticky->SetStart(-131071);
    sticky->SetLength(-3);
    sticky->SetTopLeft(6553750);
    sticky->SetHeightWidth(3277100);
    sticky->SetHeightWidth2(3277100);
    sticky->SetDescription("A note \xE2\x82\xAC");
    auto lang = hl->Add();
    lang->SetTagType(2);
    lang->SetStart(12);
    lang->SetLength(-4);
    lang->SetColor(10);

    auto p2 = pages->Add();
    p2->CopyRTFTextToPage(File("p2.rtf", "{\\rtf1 Hello}"), false);
    p2->CopyASCIITextToPage(File("p2.txt", "Hello"), false);
    p2->CopyWAVSoundToPage(File("p2.wav", std::string("RIFF\0\0\0\0WAVE", 12)), true);
    p2->SetContainsColorInfo(true);
    pages->Add()->SetASCIIText("direct text");

    auto notes = d->RootSection()->SubSections()->Add();
    notes->SetName("Notes");
    auto note = notes->Pages()->Add();
    note->SetName("Note 12");
    note->CopyRTFTextToPage(File("n.rtf", "{\\rtf1 note}"), true);
    d->RootSection()->SubSections()->Add()->SetName("Sounds");  // stays empty

    auto b1 = d->Bookmarks()->Add();
    b1->SetPage(p2);
    b1->SetPosition(-7);
    b1->SetDescription("Chapter 2");
    auto b2 = d->Bookmarks()->Add();
    b2->SetPage(note);
    b2->SetPosition(1);
    return d;
  }

  std::string dir;
  Pagivane store;
};

TEST_F(DocumentTest, NewDocumentAndPageStartEmpty) {
  auto d = store.CreateDocument();
  EXPECT_TRUE(d->FileName().empty());
  EXPECT_TRUE(d->TempFileName().empty());
  EXPECT_TRUE(d->IsUntitled());
  EXPECT_EQ(d->EncryptionScheme(), nullptr);
  ASSERT_NE(d->RootSection(), nullptr);
  EXPECT_EQ(d->RootSection()->Pages()->Count(), 0);
  auto p = d->RootSection()->Pages()->Add();
  EXPECT_EQ(p->PageNumber(), 1);
  EXPECT_EQ(Dump(*d), "tag= thumbs=0\nsection Root pages=1\n  page 1 name= tag= view=0,0,0 "
                      "flags=0000000000 ascii=\n   sound=<none>\n   ocr= ocr2= color= thumb=\n");
  EXPECT_EQ(p->Highlights()->Add()->TagType(), 0);
  d->Flush();  // bound to nothing: succeeds and writes nothing
}

TEST_F(DocumentTest, EveryKindOfContentSurvivesSaveAndReopen) {
  auto d = Rich();
  const std::string before = Dump(*d);
  d->SetFileName(dir + "/rich.znd");
  d->SaveFile();
  EXPECT_TRUE(store.CheckStoreFile(dir + "/rich.znd", 1));
  EXPECT_EQ(Dump(*d), before);  // saving changes nothing in memory

  auto back = store.OpenDocument(dir + "/rich.znd");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->FileName(), dir + "/rich.znd");
  EXPECT_EQ(Dump(*back), before);
  // Bookmarks point at the identical page objects of the reopened document.
  auto bm = back->Bookmarks();
  EXPECT_EQ(bm->Item(1)->GetPage(), back->RootSection()->Pages()->Item(2));
  EXPECT_EQ(bm->Item(2)->GetPage(), back->FindPageByFullName("Root;Notes;Note 12"));

  // A copy into a fresh document, and a save of the copy, keep it all.
  auto copy = store.NewDocumentForWriting(false, false, "", nullptr);
  copy->Copy(*back);
  EXPECT_EQ(Dump(*copy), before);
  copy->SetTempFileName(dir + "/copy.zbk");
  copy->SaveFile();
  EXPECT_EQ(Dump(*store.OpenDocument(dir + "/copy.zbk")), before);
}

TEST_F(DocumentTest, FlushCommitsChangesIntoTheBoundFile) {
  auto d = Rich();
  d->SetFileName(dir + "/a.znd");
  d->SaveFile();
  auto open = store.OpenDocument(dir + "/a.znd");
  auto pages = open->RootSection()->Pages();
  pages->Item(1)->SetTag("changed;");
  pages->Item(1)->Highlights()->Item(1)->SetLength(9);
  pages->Item(2)->CopyWAVSoundToPage("", true);  // empty path removes the sound
  pages->Remove(3);
  pages->Insert(1)->SetName("first");
  pages->Item(2)->OCRStream()->Write("short");  // a shorter rewrite leaves no tail
  open->Bookmarks()->Remove(2);
  open->SetTag("T=1;");
  const std::string expected = Dump(*open);
  // SaveFile elsewhere leaves the bound file as it was.
  open->SetTempFileName(dir + "/elsewhere.zbk");
  open->SaveFile();
  EXPECT_EQ(Dump(*store.OpenDocument(dir + "/elsewhere.zbk")), expected);
  EXPECT_NE(Dump(*store.OpenDocument(dir + "/a.znd")), expected);
  open->Flush();
  EXPECT_EQ(Dump(*store.OpenDocument(dir + "/a.znd")), expected);
  // SaveFile to the bound file itself is a flush.
  pages->Item(1)->SetZoom(75);
  open->SetTempFileName(dir + "/a.znd");
  open->SaveFile();
  EXPECT_EQ(store.OpenDocument(dir + "/a.znd")->RootSection()->Pages()->Item(1)->Zoom(), 75);
  // An unsynced commit is in the file for every reader as well, and the
  // commit after it is a durable one again.
  pages->Item(1)->SetZoom(50);
  open->Flush(Document::Commit::kUnsynced);
  EXPECT_EQ(store.OpenDocument(dir + "/a.znd")->RootSection()->Pages()->Item(1)->Zoom(), 50);
  pages->Item(2)->SetTag("after;");
  open->Flush();
  EXPECT_EQ(Dump(*store.OpenDocument(dir + "/a.znd")), Dump(*open));
}

// A commit cut off by a full disk leaves the file as it was, and the next
// commit, once there is room, writes every change: nothing of the failed
// one holds the file.
TEST_F(DocumentTest, ACommitAfterOneThatFailedWritesEverything) {
  auto d = Rich();
  d->SetFileName(dir + "/full.znd");
  d->SaveFile();
  const std::string before = ReadFile(dir + "/full.znd");
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    auto open = store.OpenDocument(dir + "/full.znd");
    open->RootSection()->Pages()->Item(1)->SetTag("changed;");
    open->RootSection()->Pages()->Add()->OCRStream()->Write(std::string(200000, 'x'));
    ::signal(SIGXFSZ, SIG_IGN);  // a write beyond the limit fails as on a full disk
    rlimit lim{static_cast<rlim_t>(before.size() + 4096), RLIM_INFINITY};
    ::setrlimit(RLIMIT_FSIZE, &lim);
    const bool failed = ErrorOf([&] { open->Flush(Document::Commit::kUnsynced); }) != 0;
    const bool kept = ReadFile(dir + "/full.znd") == before;
    lim.rlim_cur = RLIM_INFINITY;
    ::setrlimit(RLIMIT_FSIZE, &lim);
    const bool then = ErrorOf([&] { open->Flush(); }) == 0;
    const bool written = Dump(*store.OpenDocument(dir + "/full.znd")) == Dump(*open);
    ::_exit(failed && kept && then && written ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// A caller that writes only some entries of the tag (the page shown) can
// tell that alone from every other change, and leave it for a later commit.
TEST_F(DocumentTest, AChangeOfTheTagAloneIsToldApartFromAnyOther) {
  auto d = Rich();
  d->SetFileName(dir + "/a.znd");
  d->SaveFile();
  auto open = store.OpenDocument(dir + "/a.znd");
  const std::string tag = open->Tag();
  const std::string file = ReadFile(dir + "/a.znd");
  open->SetTag(tag);  // a tag set to what it holds is no change
  open->Flush();
  EXPECT_TRUE(ReadFile(dir + "/a.znd") == file) << "an unchanged document was written";
  open->SetTag(tag + "Seen=2;");
  EXPECT_FALSE(open->ChangedBesideTag());
  EXPECT_EQ(open->CommittedTag(), tag);
  open->RootSection()->Pages()->Item(2)->SetZoom(40);
  EXPECT_TRUE(open->ChangedBesideTag());
  open->Flush();
  EXPECT_FALSE(open->ChangedBesideTag());
  EXPECT_EQ(open->CommittedTag(), tag + "Seen=2;");
  EXPECT_EQ(store.OpenDocument(dir + "/a.znd")->Tag(), tag + "Seen=2;");
  // The tag alone is still written by the next commit.
  open->SetTag(tag);
  open->Flush();
  EXPECT_EQ(store.OpenDocument(dir + "/a.znd")->Tag(), tag);
}

TEST_F(DocumentTest, AppendAddsCopiesOfTheRootPagesOnly) {
  auto target = store.CreateDocument();
  target->RootSection()->Pages()->Add()->SetName("own");
  auto source = Rich();
  target->Append(*source);
  auto pages = target->RootSection()->Pages();
  ASSERT_EQ(pages->Count(), 4);
  EXPECT_EQ(pages->Item(1)->Name(), "own");
  EXPECT_EQ(pages->Item(2)->Tag(), "OCRChars=12;OCREngine=1;");
  EXPECT_EQ(pages->Item(2)->Highlights()->Count(), 3);
  EXPECT_EQ(pages->Item(3)->UnpackWAVSoundFromPage().empty(), false);
  EXPECT_EQ(target->Bookmarks()->Count(), 0);
  EXPECT_EQ(target->RootSection()->SubSections()->Count(), 0);
  // The copies are independent of the source pages.
  pages->Item(2)->SetTag("x;");
  EXPECT_EQ(source->RootSection()->Pages()->Item(1)->Tag(), "OCRChars=12;OCREngine=1;");
}

TEST_F(DocumentTest, MovePageKeepsIdentityAndRenumbers) {
  struct Case {
    std::vector<std::pair<int, int>> moves;
    std::string order;
  };
  const Case cases[] = {
      {{{6, 2}, {6, 4}, {6, 6}}, "F1 B1 F2 B2 F3 B3"},  // duplex collation
      {{{2, 2}}, "F1 F2 F3 B3 B2 B1"},                  // before itself
      {{{2, 3}}, "F1 F2 F3 B3 B2 B1"},                  // before its successor
      {{{6, 9}}, "F1 F2 F3 B3 B2 B1"},                  // last page beyond the end
      {{{1, 7}}, "F2 F3 B3 B2 B1 F1"},                  // to the end
      {{{5, 1}}, "B2 F1 F2 F3 B3 B1"},
  };
  for (const auto& c : cases) {
    auto d = store.CreateDocument();
    auto pages = d->RootSection()->Pages();
    std::vector<std::shared_ptr<Page>> made;
    for (const char* n : {"F1", "F2", "F3", "B3", "B2", "B1"}) {
      made.push_back(pages->Add());
      made.back()->SetName(n);
    }
    for (auto [from, before] : c.moves) pages->MovePage(from, before);
    std::string order;
    for (int32_t i = 1; i <= pages->Count(); ++i) {
      order += (i > 1 ? " " : "") + pages->Item(i)->Name();
      EXPECT_EQ(pages->Item(i)->PageNumber(), i);
    }
    EXPECT_EQ(order, c.order);
    for (const auto& p : made) EXPECT_EQ(pages->Item(p->PageNumber()), p);
  }
}

TEST_F(DocumentTest, PositionsOutOfRangeAreRefused) {
  auto d = store.CreateDocument();
  auto pages = d->RootSection()->Pages();
  pages->Add();
  pages->Add();
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"Item 0", [&] { pages->Item(0); }},
      {"Item 3", [&] { pages->Item(3); }},
      {"Insert 0", [&] { pages->Insert(0); }},
      {"Insert 4", [&] { pages->Insert(4); }},
      {"Remove 3", [&] { pages->Remove(3); }},
      {"Move from 3", [&] { pages->MovePage(3, 1); }},
      {"Move before 0", [&] { pages->MovePage(1, 0); }},
      {"Mark 1", [&] { pages->Item(1)->Highlights()->Item(1); }},
      {"Bookmark 1", [&] { d->Bookmarks()->Item(1); }},
  };
  for (const auto& [name, call] : cases) {
    EXPECT_EQ(ErrorOf(call), errnum::kSubscriptOutOfRange) << name;
  }
  EXPECT_EQ(pages->Count(), 2);
  // Insert at Count + 1 appends; an inserted page takes its position.
  auto last = pages->Insert(3);
  EXPECT_EQ(last->PageNumber(), 3);
  auto first = pages->Insert(1);
  EXPECT_EQ(first->PageNumber(), 1);
  EXPECT_EQ(last->PageNumber(), 4);
}

TEST_F(DocumentTest, FullNamesFindSectionsAndPagesOrRaise) {
  auto d = Rich();
  EXPECT_EQ(d->FindSectionByFullName("Root;Notes")->Name(), "Notes");
  EXPECT_EQ(d->FindSectionByFullName("Root;Sounds")->Pages()->Count(), 0);
  EXPECT_EQ(d->FindSectionByFullName("Root"), d->RootSection());
  EXPECT_EQ(d->FindPageByFullName("Root;Notes;Note 12")->PageNumber(), 1);
  // A name set just before the lookup is seen.
  auto sounds = d->FindSectionByFullName("Root;Sounds");
  sounds->Pages()->Add()->SetName("Sound 5");
  EXPECT_EQ(d->FindPageByFullName("Root;Sounds;Sound 5")->Name(), "Sound 5");
  for (const char* missing : {"Root;Notes;Note 13", "Root;notes;Note 12", "Other;Notes", "",
                              "Root;Notes;Note 12;x", "Root;Missing"}) {
    EXPECT_EQ(ErrorOf([&] { d->FindPageByFullName(missing); }), kErrNotFound) << missing;
  }
  EXPECT_EQ(ErrorOf([&] { d->FindSectionByFullName("Root;Voices"); }), kErrNotFound);
  EXPECT_EQ(ErrorOf([&] { sounds->SetName("a;b"); }), errnum::kInvalidCall);
  EXPECT_EQ(ErrorOf([&] { sounds->Pages()->Item(1)->SetName("a;b"); }), errnum::kInvalidCall);
}

TEST_F(DocumentTest, PageFilesAreTemporaryAndSourcesStay) {
  auto d = store.CreateDocument();
  auto p = d->RootSection()->Pages()->Add();
  EXPECT_EQ(p->UnpackWAVSoundFromPage(), "");
  EXPECT_EQ(ErrorOf([&] { p->CopyTextPictureFromPage(); }), errnum::kInvalidCall);
  EXPECT_EQ(ErrorOf([&] { p->CopyTextPictureToPage(File("x.tif", "not a tiff"), true); }),
            kErrTiffUnreadable);
  EXPECT_EQ(ErrorOf([&] { p->CopyRTFTextToPage(dir + "/missing.rtf", true); }),
            errnum::kFileNotFound);
  EXPECT_FALSE(p->ContainsTextPicture());
  const std::string src = File("pic.tif", TinyTiff(1));
  p->CopyTextPictureToPage(src, true);
  EXPECT_EQ(ReadFile(src), TinyTiff(1));  // the caller's file is left alone
  const std::string out = p->CopyTextPictureFromPage();
  const std::string name = std::filesystem::path(out).filename();
  EXPECT_EQ(std::filesystem::path(out).parent_path(), roots::TempDir());
  EXPECT_EQ(name.substr(0, 3), "ZND");
  EXPECT_EQ(name.substr(name.size() - 4), ".tif");
  EXPECT_EQ(ReadFile(out), TinyTiff(1));
  EXPECT_EQ(p->DecompressCPCTextBitmapToPicture(), TinyTiff(1));
  std::remove(out.c_str());
  // A picture handed as its bytes is kept as one read from a file.
  EXPECT_EQ(ErrorOf([&] { p->SetTextPicture("not a tiff"); }), kErrTiffUnreadable);
  p->SetTextPicture(TinyTiff(2));
  EXPECT_EQ(p->DecompressCPCTextBitmapToPicture(), TinyTiff(2));
  // A page without rich text gives an empty file.
  const std::string rtf = p->CopyRTFTextFromPage();
  EXPECT_EQ(ReadFile(rtf), "");
  std::remove(rtf.c_str());
}

// Paging through a long document keeps only the latest pages' content in
// memory: the others read theirs again, and unsaved content is never let go.
TEST_F(DocumentTest, ContentOfPagesLongReadIsReadAgainAndUnsavedContentStays) {
  constexpr int kPages = 30;
  {
    auto d = store.CreateDocument();
    for (int i = 0; i < kPages; ++i)
      d->RootSection()->Pages()->Add()->CopyTextPictureToPage(
          File("p" + std::to_string(i) + ".tif", TinyTiff(1, static_cast<uint8_t>(i))), true);
    d->SetFileName(dir + "/long.znd");
    d->SaveFile();
  }
  auto open = store.OpenDocument(dir + "/long.znd");
  auto pages = open->RootSection()->Pages();
  EXPECT_EQ(pages->Item(2)->DecompressCPCTextBitmapToPicture(), TinyTiff(1, 1));
  pages->Item(2)->CopyTextPictureToPage(File("new.tif", TinyTiff(1, 0xEE)), true);
  for (int round = 0; round < 2; ++round)
    for (int i = 1; i <= kPages; ++i) {
      SCOPED_TRACE(i);
      const uint8_t pixel = i == 2 ? 0xEE : static_cast<uint8_t>(i - 1);
      EXPECT_EQ(pages->Item(i)->DecompressCPCTextBitmapToPicture(), TinyTiff(1, pixel));
    }
  open->Flush();
  EXPECT_EQ(store.OpenDocument(dir + "/long.znd")
                ->RootSection()->Pages()->Item(2)->DecompressCPCTextBitmapToPicture(),
            TinyTiff(1, 0xEE));
}

// A book added page by page to its file keeps in memory only the content
// of the pages written or read last once the file holds it: the others read
// theirs again, and nothing else of them is held.
TEST_F(DocumentTest, CommittedContentIsLetGoButForThePagesWrittenLast) {
  {
    auto d = store.CreateDocument();
    d->SetFileName(dir + "/book.znd");
    d->SaveFile();
  }
  std::vector<std::shared_ptr<Page>> pages;
  {
    auto open = store.OpenDocument(dir + "/book.znd");
    for (int i = 0; i < 20; ++i) {
      pages.push_back(open->RootSection()->Pages()->Add());
      pages.back()->CopyTextPictureToPage(
          File("p" + std::to_string(i) + ".tif", TinyTiff(1, static_cast<uint8_t>(i))), true);
    }
    open->Flush();
    EXPECT_EQ(pages[0]->DecompressCPCTextBitmapToPicture(), TinyTiff(1, 0));
  }
  // With the document gone, only what memory still holds can be read.
  EXPECT_EQ(ErrorOf([&] { pages[1]->DecompressCPCTextBitmapToPicture(); }), kErrReleased);
  EXPECT_EQ(pages[19]->DecompressCPCTextBitmapToPicture(), TinyTiff(1, 19));
  EXPECT_EQ(store.OpenDocument(dir + "/book.znd")
                ->RootSection()->Pages()->Item(2)->DecompressCPCTextBitmapToPicture(),
            TinyTiff(1, 1));
}

TEST_F(DocumentTest, TiffProbeAnswersOrRaises20016) {
  const std::string black = File("b.tif", TinyTiff(1));
  const std::string white = File("w.tif", TinyTiff(0));
  auto d = store.CreateDocument();
  EXPECT_TRUE(d->TIFFBlackIsZero(black, 1));
  EXPECT_FALSE(d->TIFFBlackIsZero(white, 1));
  for (const auto& c : std::vector<std::pair<std::string, int>>{
           {black, 2}, {black, 0}, {File("t.tif", "text"), 1}, {dir + "/none.tif", 1}}) {
    EXPECT_EQ(ErrorOf([&] { d->TIFFBlackIsZero(c.first, c.second); }), kErrTiffUnreadable)
        << c.first;
  }
}

// The sum kept with each stream is the CRC-32 of zlib and of the files
// written before, for every length and start (the long ones are summed
// 64 and 16 bytes at a time where the processor can).
TEST(ContentSum, IsTheCrc32OfEveryLengthAndStart) {
  auto bitwise = [](const std::string& data) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : data) {
      crc ^= c;
      for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return static_cast<int64_t>(~crc);
  };
  std::string bytes(5000, '\0');
  uint32_t seed = 7;
  for (char& c : bytes) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 23);
  EXPECT_EQ(detail::ContentSum(""), 0);
  EXPECT_EQ(detail::ContentSum("123456789"), 0xCBF43926);
  for (std::size_t start : {0u, 1u, 7u, 13u})
    for (std::size_t size = 0; size + start <= bytes.size(); size += size < 300 ? 1 : 397) {
      const std::string part = bytes.substr(start, size);
      ASSERT_EQ(detail::ContentSum(part), bitwise(part)) << start << " " << size;
    }
  EXPECT_EQ(detail::ContentSum(std::string(70000, '\xFF')), bitwise(std::string(70000, '\xFF')));
}

TEST_F(DocumentTest, DamagedForeignAndTruncatedFilesAreRefused) {
  auto d = Rich();
  d->SetFileName(dir + "/good.znd");
  d->SaveFile();
  const std::string good = ReadFile(dir + "/good.znd");
  std::string middle = good;
  for (size_t i = 4096; i < middle.size() && i < 4096 * 3; ++i) middle[i] = '\x5a';
  const std::string foreignDb = [&] {
    std::string s = good;
    s[68] = 0;  // another application's database
    return s;
  }();
  struct Case {
    const char* name;
    std::string bytes;
    int32_t error;
  };
  const Case cases[] = {
      {"empty", "", kErrNotStoreFile},
      {"text", "Hello, this is a letter.", kErrNotStoreFile},
      {"foreign database", foreignDb, kErrNotStoreFile},
      {"header only", good.substr(0, 50), kErrDamaged},
      {"cut in half", good.substr(0, good.size() / 2), kErrDamaged},
      {"sealed header only", std::string("ZNDSEAL\1", 8) + std::string(20, '\0'), kErrDamaged},
  };
  for (const auto& c : cases) {
    const std::string p = File(std::string(c.name) + ".znd", c.bytes);
    EXPECT_EQ(ErrorOf([&] { store.OpenDocument(p); }), c.error) << c.name;
    EXPECT_FALSE(store.CheckStoreFile(p, 1)) << c.name;
  }
  // Damage inside the file is found at the latest when the page is read.
  const std::string p = File("middle.znd", middle);
  EXPECT_FALSE(store.CheckStoreFile(p, 1));
  const int32_t err = ErrorOf([&] {
    auto doc = store.OpenDocument(p);
    Dump(*doc);
  });
  EXPECT_EQ(err, kErrDamaged);
  // So is a changed byte inside page content.
  std::string flipped = good;
  const size_t at = flipped.find(std::string(2000, 'c'));
  ASSERT_NE(at, std::string::npos);
  flipped[at + 1000] = 'd';
  const std::string f = File("flipped.znd", flipped);
  EXPECT_FALSE(store.CheckStoreFile(f, 1));
  EXPECT_EQ(ErrorOf([&] {
              store.OpenDocument(f)->RootSection()->Pages()->Item(1)->ColorInfoStream()->Read();
            }),
            kErrDamaged);
  EXPECT_EQ(ErrorOf([&] { store.OpenDocument(dir); }), kErrNotStoreFile);
  EXPECT_EQ(ErrorOf([&] { store.OpenDocument(dir + "/none.znd"); }), errnum::kFileNotFound);

  // A FIFO under a document's name, or under its journal's, is refused
  // without waiting for a writer.
  ::alarm(60);  // a blocked open ends the test instead of hanging it
  ASSERT_EQ(::mkfifo((dir + "/fifo.znd").c_str(), 0600), 0);
  EXPECT_EQ(ErrorOf([&] { store.OpenDocument(dir + "/fifo.znd"); }), kErrNotStoreFile);
  ASSERT_EQ(::mkfifo((dir + "/good.znd-journal").c_str(), 0600), 0);
  EXPECT_EQ(ErrorOf([&] { store.OpenDocument(dir + "/good.znd"); }), kErrDamaged);
  EXPECT_FALSE(store.CheckStoreFile(dir + "/good.znd", 1));
  ::alarm(0);
}

TEST_F(DocumentTest, ReleasedDocumentLeavesReadPagesReadable) {
  std::shared_ptr<Page> read, unread;
  {
    auto d = Rich();
    d->SetFileName(dir + "/r.znd");
    d->SaveFile();
    auto open = store.OpenDocument(dir + "/r.znd");
    read = open->RootSection()->Pages()->Item(1);
    EXPECT_EQ(read->Tag(), "OCRChars=12;OCREngine=1;");
    unread = open->RootSection()->Pages()->Item(2);
  }
  // The file is free to go once the document is released.
  EXPECT_EQ(std::remove((dir + "/r.znd").c_str()), 0);
  EXPECT_EQ(read->Tag(), "OCRChars=12;OCREngine=1;");
  EXPECT_EQ(ErrorOf([&] { unread->Tag(); }), kErrReleased);
  EXPECT_EQ(read->PageNumber(), 0);
}

TEST_F(DocumentTest, CopiedFileAndReadOnlyQuery) {
  auto d = Rich();
  d->SetFileName(dir + "/orig.znd");
  d->SaveFile();
  ASSERT_EQ(::chmod((dir + "/orig.znd").c_str(), 0444), 0);
  store.CopyFile(dir + "/orig.znd", dir + "/Z~T1.zbk");
  ::chmod((dir + "/Z~T1.zbk").c_str(), 0644);
  EXPECT_FALSE(store.IsReadOnly(dir + "/Z~T1.zbk"));
  auto work = store.OpenDocument(dir + "/Z~T1.zbk");
  work->RootSection()->Pages()->Remove(1);
  work->Flush();
  EXPECT_EQ(store.OpenDocument(dir + "/orig.znd")->RootSection()->Pages()->Count(), 3);
  EXPECT_EQ(store.OpenDocument(dir + "/Z~T1.zbk")->RootSection()->Pages()->Count(), 2);
  if (::geteuid() != 0) {
    EXPECT_TRUE(store.IsReadOnly(dir + "/orig.znd"));
  }
  ::chmod((dir + "/orig.znd").c_str(), 0644);
}

}  // namespace
}  // namespace zt::docstore
