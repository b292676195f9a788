/*
 * Runs the language manager on real text files: a code selects a file, the file becomes a
 * dictionary, and the registered entries write its texts or sprites into their elements. Selecting
 * a new code loads its dictionary if needed, appends it to the list, stores the code in the
 * settings and refreshes the entries. Tests therefore look at four places that have to agree: the
 * current code, the dictionary list, the stored setting and the elements. Files have to be written
 * before the code that names them is loaded, because a loaded dictionary is reused until it is
 * reloaded or cleared.
 */
#include "client/ui/language/language_mgr.h"

#include "core/base/error.h"
#include "platform/system/player_settings.h"
#include "tests/support/client/client_test.h"

namespace Brask {
namespace {

using namespace Engine;
using testing::ElementsAre;
using testing::Optional;

class LanguageTest : public ClientTest {
 protected:
  // The files and sprites must exist before StartClient, which already selects a language and
  // reads its file. The French file ends its lines with a carriage return and a line feed, and its
  // flag names a sprite that is not shipped; several tests build on both.
  LanguageTest() {
    WriteLanguage("en", "title=Hello\ngreet=Hi {0}, you have {1} %s%n\nbroken=Hi {x\nflag=Flags/en.png\nrule=en\n");
    WriteLanguage("fr", "title=Bonjour\r\nflag=Flags/none.png\r\nrule=fr\r\n");
    for (const char* path : {"Flags/en.png", "Flags/plain.png", "en/Flags/ruled.png"}) {
      ShipAsset(path, [] { return Handle(Create<Sprite>(Create<Texture>(4, 4))); });
    }
    StartClient();
  }

  // Files are named after the code in lower case, so a test passes the lower-case form here even
  // if it selects another spelling.
  void WriteLanguage(const std::string& code, const std::string& text) const {
    WriteFile("data/assets/Language/" + code + ".txt", text);
  }

  LanguageMgr& manager() const { return *LanguageMgr::Instance(); }
};

TEST_F(LanguageTest, StartUpSelectsTheStoredLanguage) {
  EXPECT_EQ(manager().GetCurrnetLang(), "en");
  EXPECT_THAT(manager().GetTextByKey("title"), Optional(std::string("Hello")));
  EXPECT_EQ(Settings().Get(LanguageMgr::DefaultLang), "en");
}

TEST_F(LanguageTest, LinesAreSplitAtTheFirstEqualsSignAndKeptAsTheyStand) {
  // One line for each parsing rule: a second equals sign, an empty key, no sign at all, a caret
  // for a line break, blanks around a key, a carriage return, and an end without a line feed.
  WriteLanguage("xx", "a=b=c\n=nothing\nno sign\nmulti=one^two\n key =spaced\nlast=crlf\r\nend=no line feed");
  const auto dict = manager().GetLanguageDict("xx");
  // GetTextByKey answers with a message if the key is missing or empty, so callers have something
  // to show. GetText, used below, tells a missing key apart by returning nothing.
  const std::pair<const char*, const char*> cases[] = {
      {"a", "b=c"},
      {"multi", "one\ntwo"},
      {" key ", "spaced"},
      {"last", "crlf\r"},
      {"end", "no line feed"},
      {"key", "Key(key) does not exist!"},
      {"", "Key is nil"},
      {"no sign", "Key(no sign) does not exist!"},
  };
  for (const auto& [key, text] : cases) EXPECT_EQ(dict->GetTextByKey(key), text) << key;
  // The line "=nothing" must not turn the sign itself into a key.
  EXPECT_EQ(dict->GetText("="), std::nullopt);
}

TEST_F(LanguageTest, ARepeatedKeyFailsTheLoadAndAddsNoDictionary) {
  WriteLanguage("dup", "a=1\nb=2\na=3\n");
  // The load throws before anything is changed, so the old code stays current and the half-read
  // dictionary is not listed.
  EXPECT_THROW(manager().SetCurrentLanguage("dup"), DataError);
  EXPECT_EQ(manager().GetCurrnetLang(), "en");
  EXPECT_THAT(manager().GetAllLanguages(), ElementsAre("en"));
}

// Dictionaries are listed under the code as it was given, so "FR" and "fr" are two entries, both
// read from fr.txt.
TEST_F(LanguageTest, CodesAreCaseSensitiveButReadTheLowerCaseFile) {
  manager().SetCurrentLanguage("FR");
  EXPECT_EQ(manager().GetCurrnetLang(), "FR");
  EXPECT_THAT(manager().GetTextByKey("title"), Optional(std::string("Bonjour\r")));
  manager().SetCurrentLanguage("fr");
  EXPECT_THAT(manager().GetAllLanguages(), ElementsAre("en", "FR", "fr"));
  EXPECT_EQ(Settings().Get(LanguageMgr::DefaultLang), "fr");
}

TEST_F(LanguageTest, AMissingFileGivesAnEmptyDictionaryAndACodeNeverLeavesTheFolder) {
  // This file lies one folder above the language files. If a code were resolved as a path, the
  // title would come out as "inside" and not as the message for a missing key.
  WriteFile("data/assets/secret.txt", "title=inside\n");
  for (const char* code : {"de", "../secret", "..\\secret"}) {
    manager().SetCurrentLanguage(code);
    EXPECT_EQ(manager().GetCurrnetLang(), code);
    EXPECT_THAT(manager().GetTextByKey("title"), Optional(std::string("Key(title) does not exist!"))) << code;
    // Exactly two warnings come for each code, one from reading the file and one from loading the
    // language. The first has an ideographic space before the code.
    EXPECT_THAT(TakeLog(LogLevel::Warning), ElementsAre(std::string("Read Language File Failed!\u3000") + code,
                                                        std::string("Load Language Failed! ") + code));
  }
  // A code without a file is still selected and stored, as written.
  EXPECT_EQ(Settings().Get(LanguageMgr::DefaultLang), "..\\secret");
}

// Numbers in braces pick the arguments by position; percent signs are plain text and come out
// unchanged. A brace that is not closed raises an error instead of giving half a text.
TEST_F(LanguageTest, TextsAreFormattedByPositionAndNeverAsPrintfFormats) {
  const FormatArg args[] = {"Ann", 3};
  EXPECT_THAT(manager().GetFormatTextByKeyM("greet", args), Optional(std::string("Hi Ann, you have 3 %s%n")));
  EXPECT_THROW(manager().GetFormatTextByKeyM("broken", args), ArgumentError);
}

TEST_F(LanguageTest, SwitchingToTheCurrentCodeDoesNothing) {
  auto& label = UiTransform::Create("Label").object().AddComponent<PlainText>();
  auto& entry = label.object().AddComponent<LanguageText>([](LanguageText& added) { added.langKey = "title"; });
  Step();
  ASSERT_EQ(manager().entries().size(), 1u);
  // Label and setting are both changed behind the manager's back, so a refresh or a second write
  // of the code would show up as a lost change.
  label.text = "changed";
  Settings().Set(LanguageMgr::DefaultLang, "other");
  manager().SetCurrentLanguage("en");
  EXPECT_EQ(label.text, "changed");
  EXPECT_EQ(Settings().Get(LanguageMgr::DefaultLang), "other");
  manager().SetCurrentLanguage("fr");
  EXPECT_EQ(label.text, "Bonjour\r");
  EXPECT_EQ(entry.langKey, "title");
}

TEST_F(LanguageTest, TheKeyShowingDictionaryPrefixesEveryText) {
  manager().SetEditorLanguageDict(true);
  EXPECT_THAT(manager().GetTextByKey("title"), Optional(std::string("【title】Hello")));
  // The prefix goes in front of the result whatever it is, so a missing key shows its name as well
  // as the message.
  EXPECT_THAT(manager().GetTextByKey("zz"), Optional(std::string("【zz】Key(zz) does not exist!")));
  EXPECT_THAT(manager().GetAllLanguages(), ElementsAre("en")) << "it is not listed";
  manager().SetEditorLanguageDict(false);
  EXPECT_THAT(manager().GetTextByKey("title"), Optional(std::string("Hello")));
}

TEST_F(LanguageTest, ReloadingAppendsAnotherDictionaryAndClearingForgetsAll) {
  // The change lives in the loaded dictionary alone and the file keeps "Hello", which is what the
  // reload brings back.
  manager().SetLanguageTextByKey("en", "title", "Changed");
  EXPECT_THAT(manager().GetLanguageTextByKey("en", "title"), Optional(std::string("Changed")));
  manager().ReloadLanguage("en");
  EXPECT_THAT(manager().GetLanguageTextByKey("en", "title"), Optional(std::string("Hello")));
  // The old dictionary stays in the list, so there are two for "en", and the lookup answers from
  // the newer one.
  EXPECT_THAT(manager().GetAllLanguages(), ElementsAre("en", "en"));
  EXPECT_EQ(manager().GetLanguageTextByKey("en", "none"), std::nullopt);

  manager().ClearAllLanguage();
  EXPECT_TRUE(manager().dicts().empty());
  // Asking for the code after clearing goes back to the setting, so clearing does not lose the
  // player's choice.
  EXPECT_EQ(manager().GetCurrnetLang(), "en") << "the stored choice is selected again";
}

TEST_F(LanguageTest, EntriesFollowTheLanguage) {
  auto& label = UiTransform::Create("Label").object().AddComponent<PlainText>();
  auto& icon = UiTransform::Create("Icon").object().AddComponent<Image>();
  auto& ruled = UiTransform::Create("Ruled").object().AddComponent<Image>();
  auto& unknown = UiTransform::Create("Unknown").object().AddComponent<MeshText>();
  auto& empty = UiTransform::Create("Empty").object().AddComponent<PlainText>();
  label.object().AddComponent<LanguageText>([](auto& entry) { entry.langKey = "title"; });
  icon.object().AddComponent<LanguageImage>([](auto& entry) { entry.langKey = "flag"; });
  // In English this leads to en/Flags/ruled.png, which the fixture ships; Flags/ruled.png on its
  // own is not shipped.
  ruled.object().AddComponent<LanguageImageRule>([](auto& entry) {
    entry.langKey = "rule";
    entry.imagePath = "Flags/ruled.png";
  });
  unknown.object().AddComponent<LanguageMeshText>([](auto& entry) { entry.langKey = "nope"; });
  empty.text = "before";
  // An entry without a key still writes to its element: the text "before" is replaced by an empty
  // one.
  empty.object().AddComponent<LanguageText>();
  Step();
  EXPECT_EQ(label.text, "Hello");
  EXPECT_EQ(unknown.text, "Key(nope) does not exist!");
  EXPECT_EQ(empty.text, "");
  ASSERT_TRUE(icon.sprite());
  // Kept to compare after the switch, where the two image entries differ: LanguageImage clears the
  // picture if its path names no sprite, LanguageImageRule leaves the last one.
  const Handle<Sprite> ruledSprite = ruled.sprite();
  ASSERT_TRUE(ruledSprite) << "the sprite of the language's folder";

  manager().SetCurrentLanguage("fr");
  EXPECT_EQ(label.text, "Bonjour\r");
  EXPECT_FALSE(icon.sprite()) << "a path that names no sprite clears the image";
  EXPECT_EQ(ruled.sprite(), ruledSprite) << "neither fr/... nor the plain path is a sprite, so it is kept";
}

TEST_F(LanguageTest, AddingAnEntryByObjectPicksTheElementAndRefreshesAtOnce) {
  auto& both = UiTransform::Create("Both").object();
  both.AddComponent<Image>();
  both.AddComponent<PlainText>();
  // The object has both an image and a text, and the text wins. The label is already translated
  // before the next frame.
  manager().AddLanguageEntry(&both, "title");
  ASSERT_TRUE(both.GetComponent<LanguageText>());
  EXPECT_FALSE(both.GetComponent<LanguageImage>());
  EXPECT_EQ(both.GetComponent<PlainText>()->text, "Hello");
  Step();
  // The entry was added by the manager and then went through its own first frame, yet it is
  // registered once.
  EXPECT_EQ(manager().entries().size(), 1u);

  auto& image = UiTransform::Create("Image").object().AddComponent<Image>();
  manager().SetImageByKey(image, "flag");
  EXPECT_TRUE(image.sprite());
  // A null object is accepted and ignored; the test passes if the call returns.
  manager().AddLanguageEntry(nullptr, "title");
}

// The first manager keeps its place: a second one logs a warning and does not become the instance.
// Its destruction must therefore not clear the instance or the dictionaries of the first.
TEST_F(LanguageTest, ASecondManagerStaysUnregisteredAndItsEndLeavesTheFirst) {
  auto& second = SceneObject::Create("Second").AddComponent<LanguageMgr>();
  EXPECT_THAT(TakeLog(LogLevel::Warning), ElementsAre("Already have a  LanguageMgr!!"));
  EXPECT_NE(LanguageMgr::Instance(), &second);
  DestroyImmediate(second);
  ASSERT_TRUE(LanguageMgr::Inited());
  EXPECT_THAT(manager().GetTextByKey("title"), Optional(std::string("Hello")));
  EXPECT_EQ(manager().dicts().size(), 1u);
}

TEST_F(LanguageTest, EntriesOutliveTheManagerQuietly) {
  auto& label = UiTransform::Create("Label").object().AddComponent<PlainText>();
  auto& entry = label.object().AddComponent<LanguageText>([](auto& added) { added.langKey = "title"; });
  Step();
  // The manager goes first, so the entry has no instance left to sign off from when it is
  // destroyed, and the label keeps its last text.
  DestroyImmediate(manager());
  EXPECT_FALSE(LanguageMgr::Inited());
  DestroyImmediate(entry);
  EXPECT_EQ(label.text, "Hello");
}

}  // namespace
}  // namespace Brask
