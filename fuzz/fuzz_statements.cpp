// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the quoted-literal builder and the statement builders: whatever texts a user types, the
// statement keeps its shape (the same tokens, only the literals' contents differ, so there is never
// a second statement, a comment or a changed condition), and the texts go through a real
// statement on an embedded copy of the book and come back exactly, or the database refuses them
// with its own error and nothing changes.
//
// The input is split at 0xFF bytes (never part of UTF-8) into the texts, read as UTF-8.
#include "platform/Dialogs.h"
#include "platform/Notation.h"
#include "BookFixture.h"
#include "PlainRows.h"
#include "platform/db/SimpleDataSet.h"
#include "platform/db/SqlConnection.h"
#include "data/uDBConfiguration.h"
#include "catalogue/uReceita.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace {

[[noreturn]] void Fail(const char* aWhat, const QString& aDetail = QString()) {
  std::fprintf(stderr, "FUZZ FAILURE: %s\n%s\n", aWhat, aDetail.toUtf8().constData());
  std::abort();
}

void Check(bool aCondition, const char* aWhat, const QString& aDetail = QString()) {
  if (!aCondition) Fail(aWhat, aDetail);
}

// ---------------------------------------------------------------------------------------------
// The statement's tokens as Firebird's lexer sees them: blanks and comments dropped, a string
// literal one token whatever it holds.

struct TToken {
  enum TKind { Word, Number, Literal, QuotedName, Symbol, Comment } Kind;
  QString Text;  // a literal's content with its doubled quotes undone
  bool operator==(const TToken&) const = default;
};

QList<TToken> Tokens(const QString& aSQL) {
  QList<TToken> lTokens;
  const qsizetype n = aSQL.size();
  qsizetype i = 0;
  auto lIsWord = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); };
  while (i < n) {
    const QChar c = aSQL.at(i);
    if (c.isSpace()) {
      ++i;
    } else if (aSQL.mid(i, 2) == QLatin1String("--") || aSQL.mid(i, 2) == QLatin1String("/*")) {
      // Our statements have none: any comment is a change of syntax.
      lTokens.append({TToken::Comment, aSQL.mid(i)});
      return lTokens;
    } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      QString lText;
      qsizetype j = i + 1;
      for (;; ++j) {
        if (j >= n) {
          lTokens.append({TToken::Comment, QStringLiteral("unterminated")});
          return lTokens;
        }
        if (aSQL.at(j) == c) {
          if (j + 1 < n && aSQL.at(j + 1) == c) {
            lText += c;
            ++j;
            continue;
          }
          break;
        }
        lText += aSQL.at(j);
      }
      lTokens.append({c == QLatin1Char('\'') ? TToken::Literal : TToken::QuotedName, lText});
      i = j + 1;
    } else if (c.isDigit()) {
      qsizetype j = i;
      while (j < n && (aSQL.at(j).isDigit() || aSQL.at(j) == QLatin1Char('.'))) ++j;
      lTokens.append({TToken::Number, aSQL.mid(i, j - i)});
      i = j;
    } else if (lIsWord(c)) {
      qsizetype j = i;
      while (j < n && lIsWord(aSQL.at(j))) ++j;
      lTokens.append({TToken::Word, aSQL.mid(i, j - i).toUpper()});
      i = j;
    } else {
      lTokens.append({TToken::Symbol, QString(c)});
      ++i;
    }
  }
  return lTokens;
}

// aSQL has exactly the tokens of aShape, which was built from the same builder with placeholders in
// place of the texts; each literal holds what the shape's literal holds with its placeholder
// replaced by the text it stands for.
void CheckShape(const char* aBuilder, const QString& aSQL, const QString& aShape,
                const QList<QPair<QString, QString>>& aPlaceholders) {
  const QList<TToken> lGot = Tokens(aSQL);
  const QList<TToken> lWant = Tokens(aShape);
  Check(lGot.size() == lWant.size(), aBuilder, QStringLiteral("token count changed:\n%1\n%2").arg(aSQL, aShape));
  for (qsizetype i = 0; i < lGot.size(); ++i) {
    Check(lGot.at(i).Kind == lWant.at(i).Kind, aBuilder, QStringLiteral("token %1 changed kind:\n%2").arg(i).arg(aSQL));
    if (lWant.at(i).Kind != TToken::Literal) {
      Check(lGot.at(i).Text == lWant.at(i).Text, aBuilder, QStringLiteral("token %1 changed:\n%2").arg(i).arg(aSQL));
      continue;
    }
    QString lExpected = lWant.at(i).Text;
    for (const auto& [lPlaceholder, lValue] : aPlaceholders) {
      const qsizetype lAt = lExpected.indexOf(lPlaceholder);
      if (lAt >= 0) {
        lExpected.replace(lAt, lPlaceholder.size(), lValue);
        break;
      }
    }
    Check(lGot.at(i).Text == lExpected, aBuilder,
          QStringLiteral("literal %1 does not hold the text:\n%2").arg(i).arg(aSQL));
  }
}

// The placeholder for a text: the same emptiness, since an empty text may change the statement
// on purpose (no search condition, no new password).
QString Placeholder(int aIndex, const QString& aText) {
  return aText.isEmpty() ? QString() : QStringLiteral("PLACEHOLDER%1X").arg(aIndex);
}

// ---------------------------------------------------------------------------------------------
// The embedded book.

struct TBook {
  QTemporaryDir Root{BookFolder()};
  TSQLConnection Connection;
  int Responsavel = 0;
  int Ingrediente = 0;
  int Receita = 0;
  QStringList Boxes;
};

TBook* gBook = nullptr;

QVariant Scalar(const QString& aSQL) {
  const TQueryResult lResult = gBook->Connection.Query(aSQL);
  return lResult.Rows.isEmpty() ? QVariant() : lResult.Rows.first().first();
}

struct TCounts {
  int Receita, ReceitaFinal, Ingrediente, Responsavel;
  bool operator==(const TCounts&) const = default;
};

TCounts Counts() {
  const QVector<QVariant> v =
      gBook->Connection
          .Query(QStringLiteral("select (select count(*) from Receita), (select count(*) from ReceitaFinal), "
                                "(select count(*) from Ingrediente), (select count(*) from Responsavel) "
                                "from rdb$database"))
          .Rows.first();
  return {v.at(0).toInt(), v.at(1).toInt(), v.at(2).toInt(), v.at(3).toInt()};
}

// What a column of aWidth characters keeps of aText: all of it; its first aWidth characters when
// only blanks follow them (the database drops those, as SQL has it); nothing when only more
// follows, which the database must refuse.
std::optional<QString> Stored(const QString& aText, int aWidth) {
  const QList<uint> lCodePoints = aText.toUcs4();
  if (lCodePoints.size() <= aWidth) return aText;
  for (qsizetype i = aWidth; i < lCodePoints.size(); ++i)
    if (lCodePoints.at(i) != ' ') return std::nullopt;
  return QString::fromUcs4(reinterpret_cast<const char32_t*>(lCodePoints.constData()), aWidth);
}

// Whether a text goes into a statement at all: a UTF8 literal holds 65535 bytes, 16383 characters.
bool FitsALiteral(const QString& aText) { return aText.toUtf8().size() <= 65535 && aText.toUcs4().size() <= 16383; }

// Runs aOperation, which must be refused exactly when aRefused, and leave the book unchanged: by the
// program, which names the field a text runs past ("O campo ... aceita no máximo N caracteres"), or
// with the database's own error for a text too long for its column ("string right truncation";
// "Malformed string" when the cut falls inside a character) or for a literal ("exceeds the maximum
// length").
template <typename TFunc>
bool Runs(const char* aWhat, TFunc aOperation, bool aRefused) {
  const TCounts lBefore = Counts();
  try {
    aOperation();
  } catch (const EDatabaseError& e) {
    static const QRegularExpression kPastItsField(
        QStringLiteral("^O campo \"[^\"]+\" aceita no máximo \\d+ caracteres; "
                       "o texto tem \\d+\\.$"));
    const bool lTooLong = kPastItsField.match(e.Message()).hasMatch() || e.SqlState() == QLatin1String("22001") ||
                          e.Message() == QLatin1String("Malformed string") ||
                          e.Message().contains(QLatin1String("exceeds the maximum length"));
    Check(aRefused && lTooLong, aWhat, QStringLiteral("refused: ") + e.Message());
    Check(Counts() == lBefore, aWhat, QStringLiteral("a refused statement changed the book"));
    return false;
  }
  Check(!aRefused, aWhat, QStringLiteral("a text too long for its column was taken"));
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* aArgc, char*** aArgv) {
  static QCoreApplication lApplication(*aArgc, *aArgv);
  gBook = new TBook;
  const QString lRoot = gBook->Root.path();
  QDir(lRoot).mkpath(QStringLiteral("Bin"));
  QDir(lRoot).mkpath(QStringLiteral("Data"));
  QString lTemplate = qEnvironmentVariable("MEXOLAR_TEMPLATE_DB");
  if (lTemplate.isEmpty()) lTemplate = QStringLiteral(MEXOLAR_TEMPLATE_DB_PATH);
  if (!QFile::copy(lTemplate, lRoot + QStringLiteral("/Data/RECEITA.gdb"))) Fail("no template database", lTemplate);
  QFile::setPermissions(lRoot + QStringLiteral("/Data/RECEITA.gdb"), QFile::ReadOwner | QFile::WriteOwner);
  SetMessageHandler([](const TMessageBoxRequest& aRequest) { gBook->Boxes << aRequest.Text; });
  TDBConfig::SetProgramFileName(lRoot + QStringLiteral("/Bin/Mexolar"));
  TDBConfig::GetInstance()->ConfigureSQLConn(&gBook->Connection);
  TDBConfig::GetInstance()->SetSQLConn(&gBook->Connection);
  gBook->Responsavel =
      Scalar(QStringLiteral("insert into Responsavel (Nome, IsUser) values ('Dona Benta', 0) returning ID")).toInt();
  gBook->Ingrediente =
      Scalar(QStringLiteral("insert into Ingrediente (Nome, Unidade, Preco) values ('Ovo', 'un', 1) returning ID"))
          .toInt();
  gBook->Receita = WriteReceita(gBook->Connection,
                                {.Titulo = QStringLiteral("Pão"), .Responsavel = gBook->Responsavel, .Rendimento = 1});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
  QList<QString> lParts;
  const char* p = reinterpret_cast<const char*>(aData);
  const char* lEnd = p + aSize;
  while (lParts.size() < 3) {
    const char* lStop = static_cast<const char*>(std::memchr(p, 0xFF, static_cast<size_t>(lEnd - p)));
    if (!lStop) lStop = lEnd;
    lParts << QString::fromUtf8(p, lStop - p);
    p = lStop == lEnd ? lEnd : lStop + 1;
  }
  const QString& a = lParts.at(0);
  const QString& b = lParts.at(1);
  const QString& c = lParts.at(2);
  TDBConfig* lDB = TDBConfig::GetInstance();

  // The literal alone: quotes around, every inner quote doubled, nothing else touched.
  const QString lLiteral = TDBConfig::QuotedStr(a);
  const QList<TToken> lOne = Tokens(lLiteral);
  Check(lOne.size() == 1 && lOne.first().Kind == TToken::Literal && lOne.first().Text == a, "QuotedStr", lLiteral);

  // The builders that take texts keep their shape; those without texts are pinned in the data tests.
  const QString pa = Placeholder(0, a), pb = Placeholder(1, b), pc = Placeholder(2, c);
  const QList<QPair<QString, QString>> lMap = {
      {QStringLiteral("PLACEHOLDER0X"), a}, {QStringLiteral("PLACEHOLDER1X"), b}, {QStringLiteral("PLACEHOLDER2X"), c}};
  const QDate lDate(2011, 3, 7);
  CheckShape("SaveIngredienteSQL", TDBConfig::SaveIngredienteSQL(a, b, 2.5), TDBConfig::SaveIngredienteSQL(pa, pb, 2.5),
             lMap);
  CheckShape("AlterIngredienteSQL", TDBConfig::AlterIngredienteSQL(7, a, b, -1),
             TDBConfig::AlterIngredienteSQL(7, pa, pb, -1), lMap);
  CheckShape("SearchIngredientesSQL", TDBConfig::SearchIngredientesSQL(a), TDBConfig::SearchIngredientesSQL(pa), lMap);
  CheckShape("SaveResponsavelSQL", TDBConfig::SaveResponsavelSQL(a, b, c, a, b, true, lDate),
             TDBConfig::SaveResponsavelSQL(pa, pb, pc, pa, pb, true, lDate), lMap);
  CheckShape("AlterReponsavelSQL", TDBConfig::AlterReponsavelSQL(3, a, b, c, a, b, false),
             TDBConfig::AlterReponsavelSQL(3, pa, pb, pc, pa, pb, false), lMap);
  CheckShape("SearchRespSQL", TDBConfig::SearchRespSQL(a), TDBConfig::SearchRespSQL(pa), lMap);
  CheckShape("SaveReceitaSQL", TDBConfig::SaveReceitaSQL(a, lDate, 12, b, c, a, 4),
             TDBConfig::SaveReceitaSQL(pa, lDate, 12, pb, pc, pa, 4), lMap);
  CheckShape("UpdateReceitaSQL", TDBConfig::UpdateReceitaSQL(9, a, b, c, a, b, c),
             TDBConfig::UpdateReceitaSQL(9, pa, pb, pc, pa, pb, pc), lMap);

  // The builders that take a decimal text take it as Notation writes it, after the operation has
  // refused any other: such a text is one number, so the statement keeps the shape it has with it.
  const QString lDecimal = Notation::DecimalText(static_cast<double>(static_cast<qint32>(qHash(a))) / 100.0);
  const QList<TToken> lNumber = Tokens(lDecimal);
  const bool lSigned = lNumber.size() == 2 && lNumber.first() == TToken{TToken::Symbol, QStringLiteral("-")};
  Check((lNumber.size() == 1 || lSigned) && lNumber.last().Kind == TToken::Number, "DecimalText", lDecimal);
  CheckShape("SaveIngredienteSQL, a decimal text", TDBConfig::SaveIngredienteSQL(a, b, lDecimal),
             TDBConfig::SaveIngredienteSQL(pa, pb, lDecimal), lMap);
  CheckShape("AlterIngredienteSQL, a decimal text", TDBConfig::AlterIngredienteSQL(7, a, b, lDecimal),
             TDBConfig::AlterIngredienteSQL(7, pa, pb, lDecimal), lMap);
  CheckShape("SaveReceitaLinhaSQL", TDBConfig::SaveReceitaLinhaSQL(3, 9, lDecimal),
             TDBConfig::SaveReceitaLinhaSQL(3, 9, lDecimal), lMap);

  // Through real statements: the literal as a value.
  const TQueryResult lSelect =
      gBook->Connection.Query(QStringLiteral("select %1 as V from rdb$database").arg(lLiteral));
  Check(lSelect.Rows.size() == 1 && lSelect.Fields.size() == 1, "select of a literal", lLiteral);
  Check(lSelect.Rows.first().first().toString() == a, "select of a literal", lLiteral);

  // Ingredients: insert, find, alter, read back.
  const TCounts lBefore = Counts();
  const auto lNome = Stored(a, 100), lUnidade = Stored(b, 30);
  if (Runs(
          "SaveIngrediente", [&] { Check(lDB->SaveIngrediente(a, b, 2.5), "SaveIngrediente"); }, !lNome || !lUnidade)) {
    Check(Counts().Ingrediente == lBefore.Ingrediente + 1 && Counts().Receita == lBefore.Receita,
          "SaveIngrediente rows");
    const int lID = Scalar(QStringLiteral("select max(ID) from Ingrediente")).toInt();
    TSimpleDataSet lFound;
    lDB->SearchIngredientes(&lFound, a);
    Check(lFound.FieldCount() == 4, "SearchIngredientes columns", TDBConfig::SearchIngredientesSQL(a));
    Check(lFound.RecordCount() <= Counts().Ingrediente, "SearchIngredientes rows");
    bool lSeen = false;
    for (lFound.First(); !lFound.Eof(); lFound.Next()) {
      if (lFound.FieldByName(QStringLiteral("ID")).AsInteger() != lID) continue;
      lSeen = true;
      Check(lFound.FieldByName(QStringLiteral("NOME")).AsString() == *lNome, "ingredient name back");
      Check(lFound.FieldByName(QStringLiteral("UNIDADE")).AsString() == *lUnidade, "ingredient unit back");
    }
    // A name matches its own pattern, % and _ included.
    Check(lSeen || *lNome != a, "SearchIngredientes finds the name itself", TDBConfig::SearchIngredientesSQL(a));

    const auto lNovo = Stored(b, 100), lNovaUnidade = Stored(b, 30);
    if (Runs(
            "AlterIngrediente", [&] { Check(lDB->AlterIngrediente(lID, b, b, 1), "AlterIngrediente"); },
            !lNovo || !lNovaUnidade)) {
      const TQueryResult lRow =
          gBook->Connection.Query(QStringLiteral("select Nome, Unidade from Ingrediente where ID = %1").arg(lID));
      Check(lRow.Rows.size() == 1 && lRow.Rows.first().at(0).toString() == *lNovo &&
                lRow.Rows.first().at(1).toString() == *lNovaUnidade,
            "altered ingredient back");
    }
    gBook->Connection.ExecuteDirect(QStringLiteral("delete from Ingrediente where ID = %1").arg(lID));
  }

  // Persons: insert, find, read back (no password, so no hashing in the loop).
  const auto lPNome = Stored(a, 100), lTelefone = Stored(b, 20), lEmail = Stored(c, 150), lLogin = Stored(a, 50);
  if (Runs(
          "SaveResponsavel", [&] { Check(lDB->SaveResponsavel(a, QString(), b, c, a, true), "SaveResponsavel"); },
          !lPNome || !lTelefone || !lEmail || !lLogin)) {
    const int lID = Scalar(QStringLiteral("select max(ID) from Responsavel")).toInt();
    const TQueryResult lRow = gBook->Connection.Query(
        QStringLiteral("select Nome, Telefone, Email, Login, IsUser from Responsavel where ID = %1").arg(lID));
    Check(lRow.Rows.size() == 1, "person row");
    const QVector<QVariant>& v = lRow.Rows.first();
    Check(v.at(0).toString() == *lPNome && v.at(1).toString() == *lTelefone && v.at(2).toString() == *lEmail &&
              v.at(3).toString() == *lLogin && v.at(4).toInt() == 1,
          "person back");
    TSimpleDataSet lFound;
    lDB->SearchResp(&lFound, a);
    Check(lFound.RecordCount() <= Counts().Responsavel, "SearchResp rows");
    bool lSeen = false;
    for (lFound.First(); !lFound.Eof(); lFound.Next())
      lSeen = lSeen || lFound.FieldByName(QStringLiteral("ID")).AsInteger() == lID;
    Check(lSeen || *lPNome != a, "SearchResp finds the name itself", TDBConfig::SearchRespSQL(a));
    gBook->Connection.ExecuteDirect(QStringLiteral("delete from Responsavel where ID = %1").arg(lID));
  }

  // Recipes: a rewrite of the stored one, read back as the main window loads it.
  TPlainRows lRows;
  lRows.Add(QStringLiteral("1,50"), b, a, gBook->Ingrediente);
  const auto lTitulo = Stored(a, 150), lCategoria = Stored(b, 50);
  if (Runs(
          "UpdateReceita",
          [&] {
            Check(lDB->UpdateReceita(lRows, a, QStringLiteral("3"), QString::number(gBook->Responsavel), b, c, a,
                                     gBook->Receita),
                  "UpdateReceita");
          },
          !lTitulo || !lCategoria || !FitsALiteral(c) || !FitsALiteral(a))) {
    TReceitaMain lBook;
    lDB->CarregaReceitas(&lBook);
    const int lPos = lBook.IndexOfReceita(gBook->Receita);
    Check(lPos >= 0, "recipe loads");
    const TReceita* r = lBook.ListReceitas().Items(lPos);
    Check(r->Titulo() == *lTitulo && r->Categoria() == *lCategoria && r->Preparo() == c && r->Obs() == a &&
              r->Rendimeneto() == 3,
          "recipe back");
    Check(r->LstIngrediente().Count() == 1, "recipe lines");
    Check(Counts().Receita == lBefore.Receita && Counts().ReceitaFinal == 1, "UpdateReceita rows");
  }
  Check(gBook->Boxes.isEmpty(), "an error box", gBook->Boxes.join(QLatin1Char('\n')));
  return 0;
}
