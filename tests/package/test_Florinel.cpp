// SPDX-License-Identifier: GPL-3.0-or-later
// A host loads Florinel.bpl through the loader and uses it as the package's exports and resources
// say; and the recipe program has nothing to do with it.
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Modules.h"
#include "platform/rtl/PackageLoader.h"

#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QMap>
#include <QMetaObject>
#include <QPalette>
#include <QPointer>
#include <QProcess>
#include <QXmlStreamReader>
#include <QWidget>

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The package is loaded through the loader and then examined from outside: its form class,
// exports, unit table, module entry and resources. The fixture holds one package handle and counts
// its loads, so that TearDown can balance them. Functions and variables of the package are reached
// by export name and cast to the type the test expects. Two small readers, TBytes and Description,
// take the binary resources apart. The Deliverables tests load nothing and look at the built files
// themselves.
const QString kPackagePath = QStringLiteral(FLORINEL_PATH);

using TProc = void (*)();

// Loads the package for a test and unloads it as often as it was loaded, whatever the test did.
class Florinel : public ::testing::Test {
protected:
  // Some tests also call this between the rows of a table, to start the next one with the package
  // unloaded. When the framework calls it once more, oLoads is 0 and nothing happens.
  void TearDown() override {
    for (; oLoads > 0; --oLoads) UnloadPackage(oPackage);
  }
  TPackageHandle Load() {
    oPackage = LoadPackage(kPackagePath);
    ++oLoads;
    return oPackage;
  }
  // A test that unloads must do it through here; otherwise the count stays too high and TearDown
  // unloads once too often.
  void Unload() {
    UnloadPackage(oPackage);
    --oLoads;
  }
  const void* Export(const char* aName) const { return GetPackageExport(oPackage, std::string_view(aName)); }
  // The name must be one the package exports. An unknown one gives null, which would then be
  // called.
  void Call(const char* aName) const { reinterpret_cast<TProc>(Export(aName))(); }
  // The export is the address of a pointer variable inside the package. Its bytes are copied out,
  // so the host needs neither the form's type nor a cast to it.
  void* FormVariable() const {
    void* lValue = nullptr;
    std::memcpy(&lValue, Export("@Untform1@frmForm1"), sizeof lValue);
    return lValue;
  }

  TPackageHandle oPackage = nullptr;
  int oLoads = 0;
};

TEST_F(Florinel, TheFormClassIsRegisteredOnTheFirstInitializationOnly) {
  // After each step the host may take the class off the registry ("drop") to see whether a later
  // initialization registers it again.
  const struct {
    const char* What;
    // "load" and "drop" are done by the loop below; any other step is the name of an export to
    // call.
    std::vector<std::string> Steps;
    // Only the last row brings the count back to zero: load makes it 1, Finalize 0, and Initialize
    // is then a first one again. In the other rows with a drop the count is already above zero, so
    // the class stays away.
    bool Registered;
  } lCases[] = {
      {"load", {"load"}, true},
      {"load twice", {"load", "drop", "load"}, false},
      {"Initialize again", {"load", "drop", "Initialize"}, false},
      {"PackageLoad again", {"load", "drop", "@Florinel@@PackageLoad$qqrv"}, false},
      {"unit initialization again", {"load", "drop", "@Untform1@initialization$qqrv"}, false},
      {"counted back, then again", {"load", "Finalize", "drop", "Initialize"}, true},
  };
  for (const auto& c : lCases) {
    for (const std::string& lStep : c.Steps) {
      if (lStep == "load") {
        Load();
      } else if (lStep == "drop") {
        // FindClass throws when the class is missing, so this step also shows that it was still
        // registered, in the last row even after Finalize.
        UnregisterClass(FindClass("TfrmForm1"));
      } else {
        Call(lStep.c_str());
      }
    }
    EXPECT_EQ(GetClass("TfrmForm1") != nullptr, c.Registered) << c.What;
    TearDown();
  }
}

TEST_F(Florinel, LoadingTwiceWithoutFinalizingListsTheClassOnce) {
  Load();
  Load();
  const auto lClasses = RegisteredClasses();
  EXPECT_EQ(std::count(lClasses.begin(), lClasses.end(), GetClass("TfrmForm1")), 1);
  // The export and the registry give the same record, not two equal ones.
  EXPECT_EQ(GetClass("TfrmForm1"), Export("@Untform1@TfrmForm1@"));
}

TEST_F(Florinel, TheClassFoundByItsNameCreatesTheDescribedForm) {
  Load();
  // The test's application object has loaded Tahoma already; the package must do it for a host
  // that has not.
  QFontDatabase::removeAllApplicationFonts();
  // With no owner given, the form belongs to this pointer. It is deleted when the body ends,
  // before TearDown unloads the package that holds the form's code.
  std::unique_ptr<QObject> lObject(CreateForm(FindClass("TfrmForm1"), nullptr, nullptr));
  auto* lForm = qobject_cast<QWidget*>(lObject.get());
  ASSERT_NE(lForm, nullptr);
  EXPECT_STREQ(lForm->metaObject()->className(), "TfrmForm1");
  EXPECT_EQ(lForm->metaObject()->superClass(), &QWidget::staticMetaObject);
  EXPECT_EQ(lForm->objectName(), QStringLiteral("frmForm1"));
  EXPECT_EQ(lForm->windowTitle(), QStringLiteral("Formulário 1"));
  EXPECT_TRUE(lForm->isWindow());
  EXPECT_TRUE(lForm->children().isEmpty()) << "the form adds no controls";
  lForm->show();
  // size() leaves out the window frame, so it is the client area that is compared.
  EXPECT_EQ(lForm->size(), QSize(426, 258)) << "client area";
  // Offscreen nobody would move the window anyway: what counts is that the form asks for 0,0
  // itself instead of leaving the place to the window manager.
  EXPECT_EQ(lForm->pos(), QPoint(0, 0)) << "not centred";
  EXPECT_TRUE(lForm->testAttribute(Qt::WA_Moved)) << "placed as designed";
  // A window of fixed size would have the two equal.
  EXPECT_NE(lForm->minimumSize(), lForm->maximumSize()) << "sizeable border";
  EXPECT_EQ(lForm->font().pointSize(), 8);
  // Where this font file is missing, Qt would answer with a substitute family, so the family is
  // checked only where it exists.
  if (QFile::exists(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"))) {
    EXPECT_EQ(lForm->fontInfo().family(), QStringLiteral("Tahoma"));
  }
  EXPECT_EQ(lForm->backgroundRole(), QPalette::Button);
  // The form is really painted and its middle pixel read: the role alone would not show that the
  // background is filled with it.
  const QImage lShown = lForm->grab().toImage();
  EXPECT_EQ(lShown.pixelColor(lShown.width() / 2, lShown.height() / 2), lForm->palette().color(QPalette::Button));
}

TEST_F(Florinel, AFormWithANonWidgetOwnerGoesWithItsOwner) {
  Load();
  auto lOwner = std::make_unique<QObject>();
  // Qt takes only a widget as a widget's parent, so a plain QObject as owner is a case of its own.
  // The QPointer turns null when the form is destroyed, which is how the test sees it go.
  QPointer<QObject> lForm = CreateForm(FindClass("TfrmForm1"), nullptr, lOwner.get());
  ASSERT_FALSE(lForm.isNull());
  lOwner.reset();
  EXPECT_TRUE(lForm.isNull());
}

TEST_F(Florinel, FrmForm1IsEmptyUntilTheHostCreatesTheFormIntoIt) {
  Load();
  EXPECT_EQ(FormVariable(), nullptr) << "at load";
  std::unique_ptr<QObject> lElsewhere(CreateForm(FindClass("TfrmForm1"), nullptr, nullptr));
  EXPECT_EQ(FormVariable(), nullptr) << "after a form was created elsewhere";
  std::unique_ptr<QObject> lForm(
      CreateForm(FindClass("TfrmForm1"), const_cast<void*>(Export("@Untform1@frmForm1")), nullptr));
  // dynamic_cast to void* gives the start of the whole object, whichever base the pointer was
  // typed as, so it can be compared with the raw address in the variable.
  EXPECT_EQ(FormVariable(), dynamic_cast<void*>(lForm.get()));
}

TEST_F(Florinel, FinalizeRunsTheFinalizationPartsInReverseOrder) {
  for (const char* lFinalize : {"unload", "Finalize", "@Florinel@@PackageUnload$qqrv"}) {
    std::vector<std::string> lSeen;
    // The watcher writes to lSeen, which lasts for one pass only. The old one is therefore put
    // back before the pass ends, and before TearDown, whose unload would otherwise be recorded
    // too.
    TUnitWatcher lOld = SetUnitWatcher([&](const char* aUnit, TUnitPart aPart) {
      lSeen.push_back(std::string(aUnit) + (aPart == TUnitPart::upInitialization ? "+" : "-"));
    });
    Load();
    if (std::string(lFinalize) == "unload")
      Unload();
    else
      Call(lFinalize);
    SetUnitWatcher(lOld);
    // SysInit comes up first and goes down last.
    EXPECT_EQ(lSeen, (std::vector<std::string>{"SysInit+", "untForm1+", "untForm1-", "SysInit-"})) << lFinalize;
    TearDown();
  }
}

TEST_F(Florinel, EveryExportRowResolvesByNameAndOrdinal) {
  Load();
  const TExportDirectory* lDirectory = GetExportDirectory(oPackage);
  ASSERT_NE(lDirectory, nullptr);
  EXPECT_STREQ(lDirectory->LibraryName, "Florinel.bpl");
  // The order matters: a name's place plus one is its ordinal, so "Finalize" at index 9 is export
  // 10.
  const char* const lNames[] = {
      "@Untform1@initialization$qqrv",
      "@Untform1@Finalization$qqrv",
      "@Untform1@frmForm1",
      "@$xp$18Untform1@TfrmForm1",
      "@Untform1@TfrmForm1@",
      "@Florinel@initialization$qqrv",
      "@Florinel@@PackageUnload$qqrv",
      "@Florinel@@PackageLoad$qqrv",
      "@Florinel@@GetPackageInfoTable$qqrv",
      "Finalize",
      "Initialize",
      "@GetPackageInfoTable",
  };
  // Fatal, because the loop indexes lNames by the directory's count.
  ASSERT_EQ(lDirectory->Count, std::size(lNames));
  for (std::uint32_t i = 0; i < lDirectory->Count; ++i) {
    EXPECT_EQ(lDirectory->Entries[i].Ordinal, i + 1);
    EXPECT_STREQ(lDirectory->Entries[i].Name, lNames[i]);
    EXPECT_NE(GetPackageExport(oPackage, i + 1), nullptr) << lNames[i];
    // Looking up by number and by name must lead to the same address.
    EXPECT_EQ(GetPackageExport(oPackage, i + 1), Export(lNames[i])) << lNames[i];
  }
  // Ordinals start at 1 and there are twelve rows, so 0 and 13 are the nearest ones outside.
  EXPECT_EQ(GetPackageExport(oPackage, std::uint32_t(0)), nullptr);
  EXPECT_EQ(GetPackageExport(oPackage, std::uint32_t(13)), nullptr);
  // Unlike class names in the registry, export names are compared with their case.
  EXPECT_EQ(Export("initialize"), nullptr) << "names are exact";

  // The rows that are the same code, and the plain symbols behind them.
  EXPECT_EQ(Export("@Florinel@@PackageLoad$qqrv"), dlsym(oPackage, "Initialize"));
  EXPECT_EQ(Export("Initialize"), dlsym(oPackage, "Initialize"));
  EXPECT_EQ(Export("@Florinel@@PackageUnload$qqrv"), dlsym(oPackage, "Finalize"));
  EXPECT_EQ(Export("Finalize"), dlsym(oPackage, "Finalize"));
  EXPECT_EQ(Export("@Florinel@@GetPackageInfoTable$qqrv"), Export("@GetPackageInfoTable"));

  // The unit table: platform units first, untForm1 last with the unit's own two parts.
  using TTableProc = const TPackageInfoTable* (*)();
  const TPackageInfoTable* lTable = reinterpret_cast<TTableProc>(Export("@GetPackageInfoTable"))();
  ASSERT_EQ(lTable->UnitCount, 2);
  EXPECT_STREQ(lTable->UnitInfo[0].UnitName, "SysInit");
  EXPECT_STREQ(lTable->UnitInfo[1].UnitName, "untForm1");
  // The table and the exports must name the same functions, so a host gets the same code by either
  // way.
  EXPECT_EQ(reinterpret_cast<const void*>(lTable->UnitInfo[1].Init), Export("@Untform1@initialization$qqrv"));
  EXPECT_EQ(reinterpret_cast<const void*>(lTable->UnitInfo[1].FInit), Export("@Untform1@Finalization$qqrv"));

  // The class record and its type information.
  const auto* lClass = static_cast<const TClassRecord*>(Export("@Untform1@TfrmForm1@"));
  EXPECT_EQ(lClass, GetClass("TfrmForm1"));
  EXPECT_EQ(lClass->TypeInfo, Export("@$xp$18Untform1@TfrmForm1"));
  EXPECT_STREQ(lClass->TypeInfo->className(), "TfrmForm1");

  // The entry point answers every reason with success; a thread reason changes nothing.
  using TEntryProc = int (*)(void*, unsigned);
  Dl_info lInfo{};
  // The entry point takes the base address of its module, which dladdr finds from any address
  // inside it.
  ASSERT_NE(dladdr(Export("Initialize"), &lInfo), 0);
  EXPECT_EQ(reinterpret_cast<TEntryProc>(Export("@Florinel@initialization$qqrv"))(lInfo.dli_fbase, erThreadAttach), 1);
}

TEST_F(Florinel, TheModuleIsListedWhileLoadedAndTakesItsClassWhenUnloaded) {
  Load();
  Dl_info lInfo{};
  ASSERT_NE(dladdr(Export("Initialize"), &lInfo), 0);
  const TLibModule* lModule = FindModule(lInfo.dli_fbase);
  ASSERT_NE(lModule, nullptr);
  // The mask looks at these two flags and leaves the others free.
  EXPECT_EQ(lModule->Flags & (mfLibrary | mfPackage), unsigned(mfLibrary | mfPackage));
  EXPECT_EQ(lModule->LoadCount, 1);
  Unload();
  // With RTLD_NOLOAD, dlopen gives a handle only for a library already in the process, so null
  // means that it is gone.
  EXPECT_EQ(dlopen(FLORINEL_PATH, RTLD_NOW | RTLD_NOLOAD), nullptr) << "still mapped";
  // The base address is now only a key to search by; nothing is read through it. lModule is not
  // touched again after the unload either.
  EXPECT_EQ(FindModule(lInfo.dli_fbase), nullptr);
  EXPECT_EQ(GetClass("TfrmForm1"), nullptr);
}

TEST_F(Florinel, ThePackageInformationReadsBack) {
  Load();
  const QByteArray lRaw = GetPackageResource(oPackage, QStringLiteral("PACKAGEINFO"));
  // The flags come first, lowest byte first: 04 00 10 4C is 0x4C100004, the number compared below.
  EXPECT_EQ(lRaw.left(4), QByteArray::fromHex("0400104c"));
  const TPackageInfo lInfo = GetPackageInfo(oPackage);
  EXPECT_EQ(lInfo.Flags, 0x4C100004u);
  // The same number again as a sum of names, which ties the constants to the stored value.
  EXPECT_EQ(lInfo.Flags, std::uint32_t(pfRunOnly | pfConsumedByToolChain | pfProducedByToolChain | pfPackageModule));
  EXPECT_EQ(lInfo.Requires, (QStringList{"vcl140.bpl", "rtl140.bpl"}));
  ASSERT_EQ(lInfo.Contains.size(), 3);
  const struct {
    const char* Name;
    std::uint8_t Flags;
  } lUnits[] = {{"Florinel", ufMainUnit | ufPackageUnit}, {"untForm1", 0}, {"SysInit", ufImplicitUnit}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(lInfo.Contains[i].Name, QString::fromLatin1(lUnits[i].Name));
    EXPECT_EQ(lInfo.Contains[i].Flags, lUnits[i].Flags) << lUnits[i].Name;
    // The stored hash must equal the one worked out afresh from the name that was read.
    EXPECT_EQ(lInfo.Contains[i].Hash, UnitNameHash(lInfo.Contains[i].Name));
  }
  EXPECT_EQ(lInfo.Name, QStringLiteral("Florinel"));
}

// Little-endian readers over a resource, failing the test rather than reading past its end.
class TBytes {
public:
  explicit TBytes(QByteArray aData) : oData(std::move(aData)) {}
  int U8() {
    // The position does not move here, so a caller in a loop gets zeros and one failure for each
    // attempt, and still comes to an end.
    if (oPos >= oData.size()) {
      ADD_FAILURE() << "read past the end";
      return 0;
    }
    // The cast keeps a byte above 0x7F from turning negative where char is signed.
    return std::uint8_t(oData[oPos++]);
  }
  int U16() {
    // Read in a statement of its own, because the two operands of | may be evaluated in either
    // order. The bytes 16 04 give 0x0416.
    const int lLow = U8();
    return lLow | (U8() << 8);
  }
  // The length is in bytes, not characters: "á" takes two in UTF-8. If too few are left, the text
  // comes out short, but the position still moves by the full length.
  QString Text(int aLength) {
    const QString lText = QString::fromUtf8(oData.mid(oPos, aLength));
    oPos += aLength;
    return lText;
  }
  // Equality is needed here: a text that claimed more bytes than there were leaves the position
  // beyond the end, and that must not pass for a complete reading.
  bool AtEnd() const { return oPos == oData.size(); }

private:
  QByteArray oData;
  qsizetype oPos = 0;
};

// Two bytes make one UTF-16 unit, low byte first: 50 00 is "P". A single byte left over is not
// read, and a closing zero stays in the text for the caller to check.
QString Description(const QByteArray& aResource) {
  QString lText;
  for (qsizetype i = 0; i + 1 < aResource.size(); i += 2)
    lText += QChar(char16_t(std::uint8_t(aResource[i]) | (std::uint8_t(aResource[i + 1]) << 8)));
  return lText;
}

TEST_F(Florinel, TheOtherResourcesReadBack) {
  Load();
  const QByteArray lDescription = GetPackageResource(oPackage, QStringLiteral("DESCRIPTION"));
  // Room for one character and the closing zero at least.
  ASSERT_GE(lDescription.size(), 4);
  ASSERT_EQ(lDescription.size() % 2, 0);
  const QString lTitle = Description(lDescription);
  // The first zero found is the last character, so there is no other before it.
  EXPECT_EQ(lTitle.indexOf(QChar(0)), lTitle.size() - 1) << "one zero, at the end";
  EXPECT_EQ(lTitle.chopped(1), QStringLiteral("Pacote do Formulário 1"));

  // Three texts follow one another, each after its length. The length takes one byte for the first
  // and the last, and two for the list between them.
  TBytes lOptions(GetPackageResource(oPackage, QStringLiteral("PACKAGEOPTIONS")));
  EXPECT_EQ(lOptions.Text(lOptions.U8()), QStringLiteral("DEBUG"));
  EXPECT_EQ(lOptions.Text(lOptions.U16()),
            QStringLiteral("WinTypes=Windows;WinProcs=Windows;DbiTypes=BDE;DbiProcs=BDE;DbiErrs=BDE"));
  EXPECT_EQ(lOptions.Text(lOptions.U8()), lTitle.chopped(1)) << "the description ends the record";
  EXPECT_TRUE(lOptions.AtEnd());

  TBytes lVersion(GetPackageResource(oPackage, QStringLiteral("VERSIONINFO")));
  std::vector<int> lNumbers;
  // Ten numbers of two bytes open the record; then come a count and that many pairs of key and
  // text. The key's length takes one byte, the text's two.
  for (int i = 0; i < 10; ++i) lNumbers.push_back(lVersion.U16());
  EXPECT_EQ(lNumbers, (std::vector<int>{1, 0, 0, 1, 1, 0, 0, 1, 0x0416, 1252}));
  const int lCount = lVersion.U8();
  // Keeps the keys in the order of the record, which the map loses by sorting them.
  QStringList lKeys;
  QMap<QString, QString> lTexts;
  for (int i = 0; i < lCount; ++i) {
    const QString lKey = lVersion.Text(lVersion.U8());
    lKeys << lKey;
    lTexts[lKey] = lVersion.Text(lVersion.U16());
  }
  EXPECT_TRUE(lVersion.AtEnd());
  EXPECT_EQ(lKeys, (QStringList{"CompanyName", "FileDescription", "FileVersion", "InternalName", "LegalCopyright",
                                "LegalTrademarks", "OriginalFilename", "ProductName", "ProductVersion", "Comments"}));
  EXPECT_EQ(lTexts["FileVersion"], QStringLiteral("1.0.0.1"));
  EXPECT_EQ(lTexts["ProductVersion"], QStringLiteral("1.0.0.0"));
  for (const QString& lKey : lKeys) {
    // The ending covers both FileVersion and ProductVersion. The remaining six keys must be there
    // with an empty text.
    const bool lFilled = lKey == "CompanyName" || lKey == "FileDescription" || lKey.endsWith("Version");
    EXPECT_EQ(!lTexts[lKey].isEmpty(), lFilled) << lKey.toStdString();
  }

  QFile lSource(QStringLiteral(FORM_DESCRIPTION_PATH));
  ASSERT_TRUE(lSource.open(QIODevice::ReadOnly));
  // Compared byte for byte, so a change of line ends or encoding on the way into the package would
  // show.
  EXPECT_EQ(GetPackageResource(oPackage, QStringLiteral("TFRMFORM1")), lSource.readAll());

  // The manifest: the common controls' version and the execution level, read as the XML it is.
  QXmlStreamReader lManifest(GetPackageResource(oPackage, QStringLiteral("MANIFEST")));
  // An element that never turns up leaves its key out; value() then gives an empty text and the
  // comparison below fails.
  QMap<QString, QString> lSeen;
  while (!lManifest.atEnd()) {
    if (lManifest.readNext() != QXmlStreamReader::StartElement) continue;
    const QXmlStreamAttributes lAttributes = lManifest.attributes();
    // The name is checked because other assemblies may be identified by the same element.
    if (lManifest.name() == QLatin1String("assemblyIdentity") &&
        lAttributes.value(QStringLiteral("name")) == QLatin1String("Microsoft.Windows.Common-Controls"))
      lSeen[QStringLiteral("controls")] = lAttributes.value(QStringLiteral("version")).toString();
    if (lManifest.name() == QLatin1String("requestedExecutionLevel")) {
      lSeen[QStringLiteral("level")] = lAttributes.value(QStringLiteral("level")).toString();
      lSeen[QStringLiteral("uiAccess")] = lAttributes.value(QStringLiteral("uiAccess")).toString();
    }
  }
  // The loop also stops at malformed XML, so an error has to be asked for afterwards.
  EXPECT_FALSE(lManifest.hasError()) << lManifest.errorString().toStdString();
  EXPECT_EQ(lSeen.value(QStringLiteral("controls")), QStringLiteral("6.0.0.0"));
  EXPECT_EQ(lSeen.value(QStringLiteral("level")), QStringLiteral("asInvoker"));
  EXPECT_EQ(lSeen.value(QStringLiteral("uiAccess")), QStringLiteral("false"));

  const QImage lIcon = QImage::fromData(GetPackageResource(oPackage, QStringLiteral("MAINICON")));
  // Data that cannot be decoded gives a null image, whose size fails here.
  EXPECT_EQ(lIcon.size(), QSize(32, 32));
  EXPECT_EQ(lIcon.depth(), 32);
  EXPECT_TRUE(lIcon.hasAlphaChannel());

  // A name the package does not have gives empty data.
  EXPECT_TRUE(GetPackageResource(oPackage, QStringLiteral("NADA")).isEmpty());
}

// Reads the dynamic section with readelf, which must be on the path. A line that ends in
// "[libc.so.6]" gives "libc.so.6". Only direct dependencies are listed, not those of the libraries
// themselves.
QStringList Needed(const QString& aBinary) {
  QProcess lReadelf;
  lReadelf.start(QStringLiteral("readelf"), {QStringLiteral("-d"), aBinary});
  EXPECT_TRUE(lReadelf.waitForFinished(30000));
  EXPECT_EQ(lReadelf.exitCode(), 0) << lReadelf.readAllStandardError().toStdString();
  QStringList lNeeded;
  for (const QString& lLine : QString::fromLocal8Bit(lReadelf.readAllStandardOutput()).split('\n')) {
    if (!lLine.contains(QStringLiteral("(NEEDED)"))) continue;
    const qsizetype lOpen = lLine.indexOf('['), lClose = lLine.indexOf(']');
    lNeeded << lLine.mid(lOpen + 1, lClose - lOpen - 1);
  }
  return lNeeded;
}

// Searches the whole file as bytes, with ASCII letters lowered on both sides. A file that cannot
// be opened is a failure of its own, so its false is not taken for an absent name.
bool Names(const QString& aBinary, const QByteArray& aName) {
  QFile lFile(aBinary);
  EXPECT_TRUE(lFile.open(QIODevice::ReadOnly)) << aBinary.toStdString();
  return lFile.readAll().toLower().contains(aName.toLower());
}

TEST(Deliverables, MexolarNeitherLinksNorNamesFlorinel) {
  const QString lMexolar = QStringLiteral(MEXOLAR_PATH);
  const QStringList lNeeded = Needed(lMexolar);
  // An empty list would let the loop pass without having checked anything.
  ASSERT_FALSE(lNeeded.isEmpty());
  for (const QString& lLibrary : lNeeded) {
    EXPECT_FALSE(lLibrary.contains(QStringLiteral("Florinel"), Qt::CaseInsensitive)) << lLibrary.toStdString();
    EXPECT_FALSE(lLibrary.contains(QStringLiteral("PackageRtl"))) << lLibrary.toStdString();
  }
  EXPECT_TRUE(Names(kPackagePath, "Florinel")) << "the scan finds a name where there is one";
  EXPECT_FALSE(Names(lMexolar, "Florinel"));
}

TEST(Deliverables, FlorinelLinksOnlyThePackageServicesAndQt) {
  const QStringList lNeeded = Needed(kPackagePath);
  EXPECT_TRUE(lNeeded.contains(QStringLiteral("libPackageRtl.so")));
  // Matched as beginnings of names: "libQt6" lets in the Qt 6 libraries, and "libc.so" takes
  // "libc.so.6" without opening the way for other names that start with "libc".
  QStringList lAllowed = {"libPackageRtl.so", "libQt6", "libstdc++.so", "libgcc_s.so", "libc.so", "libm.so"};
#ifdef MEXOLAR_SANITIZED
  lAllowed << QStringLiteral("libasan.so") << QStringLiteral("libubsan.so");  // the sanitizers' runtimes
#endif
  for (const QString& lLibrary : lNeeded) {
    const bool lKnown =
        std::any_of(lAllowed.begin(), lAllowed.end(), [&](const QString& a) { return lLibrary.startsWith(a); });
    EXPECT_TRUE(lKnown) << lLibrary.toStdString();
  }
}

}  // namespace
