// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the package's resources into the folder given as the only argument, at build time: the
// package information, its description, build options, version block, manifest and main icon.
// Their layout is described in README.md.
#include "platform/rtl/PackageInfo.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

#include <cstdio>
#include <stdexcept>

namespace {

// Used twice in different encodings: DescriptionResource writes it as UTF-16 units, PackageOptions
// as length-prefixed UTF-8, where it may take at most 255 bytes.
const QString Description = QStringLiteral("Pacote do Formulário 1");
const QString CompanyName = QStringLiteral("Equipe Florinel");
const QString FileDescription = QStringLiteral("Pacote de execução com o Formulário 1");

// Low byte first whatever the host's own byte order: 0x0416 is written as 16 04.
void PutU16(QByteArray& aData, quint16 aValue) {
  aData.append(char(aValue & 0xFF));
  aData.append(char(aValue >> 8));
}

// The one-byte length counts UTF-8 bytes, not characters: the 22 characters of Description take 23
// bytes, since "á" needs two, so the prefix is 23. A longer text than the prefix can hold throws
// instead of being cut.
void PutText8(QByteArray& aData, const QString& aText) {
  const QByteArray lBytes = aText.toUtf8();
  if (lBytes.size() > 255) throw std::length_error("texto longo demais: " + lBytes.toStdString());
  aData.append(char(lBytes.size()));
  aData.append(lBytes);
}

// As PutText8, with a two-byte length, low byte first. An empty text is just the two zero bytes of
// its length.
void PutText16(QByteArray& aData, const QString& aText) {
  const QByteArray lBytes = aText.toUtf8();
  if (lBytes.size() > 0xFFFF) throw std::length_error("texto longo demais");
  PutU16(aData, quint16(lBytes.size()));
  aData.append(lBytes);
}

QByteArray PackageInfo() {
  TPackageInfo lInfo;
  lInfo.Flags = pfRunOnly | pfConsumedByToolChain | pfProducedByToolChain | pfPackageModule;
  lInfo.Requires = {QStringLiteral("vcl140.bpl"), QStringLiteral("rtl140.bpl")};
  const struct {
    const char* Name;
    std::uint8_t Flags;
  } lUnits[] = {{"Florinel", ufMainUnit | ufPackageUnit}, {"untForm1", 0}, {"SysInit", ufImplicitUnit}};
  // The hash is worked out from the same name that is stored, so a renamed unit cannot keep a
  // stale one.
  for (const auto& u : lUnits)
    lInfo.Contains << TPackageUnitInfo{QString::fromLatin1(u.Name), u.Flags, UnitNameHash(QString::fromLatin1(u.Name))};
  lInfo.Name = QStringLiteral("Florinel");
  return EncodePackageInfo(lInfo);
}

// UTF-16 units, low byte first, ended by a zero unit and with no length in front. The 22 units of
// Description and the terminator make 46 bytes.
QByteArray DescriptionResource() {
  QByteArray lData;
  for (QChar lUnit : Description) PutU16(lData, lUnit.unicode());
  PutU16(lData, 0);
  return lData;
}

QByteArray PackageOptions() {
  QByteArray lData;
  PutText8(lData, QStringLiteral("DEBUG"));
  PutText16(lData, QStringLiteral("WinTypes=Windows;WinProcs=Windows;DbiTypes=BDE;DbiProcs=BDE;DbiErrs=BDE"));
  PutText8(lData, Description);
  return lData;
}

QByteArray VersionInfo() {
  QByteArray lData;
  // Each part takes two bytes, so the two versions fill 16 bytes; with the language and the code
  // page, the texts start at offset 20.
  for (quint16 lPart : {1, 0, 0, 1}) PutU16(lData, lPart);  // file version
  for (quint16 lPart : {1, 0, 0, 1}) PutU16(lData, lPart);  // product version
  PutU16(lData, 0x0416);                                    // Portuguese (Brazil)
  PutU16(lData, 1252);                                      // code page
  const struct {
    const char* Key;
    QString Value;
  } lTexts[] = {
      {"CompanyName", CompanyName},  {"FileDescription", FileDescription},
      {"FileVersion", "1.0.0.1"},    {"InternalName", {}},
      {"LegalCopyright", {}},        {"LegalTrademarks", {}},
      {"OriginalFilename", {}},      {"ProductName", {}},
      {"ProductVersion", "1.0.0.0"}, {"Comments", {}},
  };
  // The count goes ahead of the pairs in a single byte, so the table must stay within 255 entries.
  // Keys without a value are counted and written too, with a zero length.
  lData.append(char(std::size(lTexts)));
  for (const auto& t : lTexts) {
    PutText8(lData, QString::fromLatin1(t.Key));
    PutText16(lData, t.Value);
  }
  return lData;
}

// The platform's application manifest, kept as the fact it is (no loader here reads it): version
// 6.0.0.0 of the common controls, and the caller's own rights without access to other programs'
// windows.
QByteArray Manifest() {
  return QByteArrayLiteral(
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">\n"
      "  <dependency>\n"
      "    <dependentAssembly>\n"
      "      <assemblyIdentity type=\"win32\" name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"\n"
      "                        publicKeyToken=\"6595b64144ccf1df\" language=\"*\" processorArchitecture=\"*\"/>\n"
      "    </dependentAssembly>\n"
      "  </dependency>\n"
      "  <trustInfo xmlns=\"urn:schemas-microsoft-com:asm.v3\">\n"
      "    <security>\n"
      "      <requestedPrivileges>\n"
      "        <requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>\n"
      "      </requestedPrivileges>\n"
      "    </security>\n"
      "  </trustInfo>\n"
      "</assembly>\n");
}

// A window drawn in 32 × 32 pixels with an alpha channel: frame, title bar and button-face body.
QByteArray MainIcon() {
  QImage lImage(32, 32, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels. The loops below skip columns 0, 1, 30 and 31 and rows 0
  // to 2 and 29 to 31, so this fill is what makes that margin transparent.
  lImage.fill(Qt::transparent);
  for (int y = 3; y < 29; ++y) {
    for (int x = 2; x < 30; ++x) {
      const bool lFrame = x == 2 || x == 29 || y == 3 || y == 28;
      QRgb lColour = qRgb(0xF0, 0xF0, 0xF0);
      // The frame is tested before the title bar, so row 3 is frame and the title bar covers rows
      // 4 to 9. qRgb gives full opacity.
      if (lFrame)
        lColour = qRgb(0x40, 0x40, 0x40);
      else if (y < 10)
        lColour = qRgb(0x1F, 0x5F, 0xBF);
      lImage.setPixel(x, y, lColour);
    }
  }
  QByteArray lData;
  QBuffer lBuffer(&lData);
  lBuffer.open(QIODevice::WriteOnly);
  // The format is named because a buffer has no file suffix to take it from.
  if (!lImage.save(&lBuffer, "PNG")) throw std::runtime_error("não foi possível gerar o ícone");
  return lData;
}

// Replaces an existing file's contents. A short write counts as a failure, like a file that does
// not open, and throws to main.
void Write(const QDir& aFolder, const QString& aName, const QByteArray& aData) {
  QFile lFile(aFolder.filePath(aName));
  if (!lFile.open(QIODevice::WriteOnly) || lFile.write(aData) != aData.size())
    throw std::runtime_error("não foi possível gravar " + lFile.fileName().toStdString());
}

}  // namespace

// Returns 2 for wrong usage, 1 when a step throws and 0 when everything was written.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "uso: %s PASTA\n", argv[0]);
    return 2;
  }
  try {
    const QDir lFolder(QString::fromLocal8Bit(argv[1]));
    // Creates the folder itself with any missing parents, and succeeds if it is already there.
    if (!lFolder.mkpath(QStringLiteral("."))) throw std::runtime_error("não foi possível criar a pasta");
    // Each resource is built just before it is written, so a failure leaves the earlier files in
    // the folder; only the exit status tells that the set is incomplete.
    Write(lFolder, QStringLiteral("PACKAGEINFO"), PackageInfo());
    Write(lFolder, QStringLiteral("DESCRIPTION"), DescriptionResource());
    Write(lFolder, QStringLiteral("PACKAGEOPTIONS"), PackageOptions());
    Write(lFolder, QStringLiteral("VERSIONINFO"), VersionInfo());
    Write(lFolder, QStringLiteral("MANIFEST"), Manifest());
    Write(lFolder, QStringLiteral("MAINICON"), MainIcon());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
