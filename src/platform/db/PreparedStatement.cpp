// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/PreparedStatement.h"

#include "platform/Notation.h"
#include "platform/db/FbClient.h"
#include "platform/db/FbRef.h"
#include "platform/db/SqlConnection.h"

#include <QRegularExpression>

#include <ibase.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

using namespace Firebird;

namespace {

// Where one parameter's or returned column's value goes in its message, as the engine describes it.
struct TSlot {
  unsigned Type = 0;
  // Zero or negative for an exact number: with -2, a stored 1250 means 12.50.
  int Scale = 0;
  // Counted in bytes; for a VARYING the two-byte length in front of the text is not included.
  unsigned Length = 0;
  unsigned Offset = 0;
  // Where a short says whether the value counts: 0 for a value, -1 for NULL.
  unsigned NullOffset = 0;
};

using TStatus = TFbStatus;

// Copies the layout out of the metadata once, so that binding and reading need no further client
// calls. A failing call throws FbException, which the constructor turns into an EDatabaseError.
std::vector<TSlot> Slots(IMessageMetadata* aMeta) {
  TStatus lStatus;
  std::vector<TSlot> lSlots(aMeta->getCount(&lStatus));
  for (unsigned i = 0; i < lSlots.size(); ++i)
    lSlots[i] = {aMeta->getType(&lStatus, i), aMeta->getScale(&lStatus, i), aMeta->getLength(&lStatus, i),
                 aMeta->getOffset(&lStatus, i), aMeta->getNullOffset(&lStatus, i)};
  return lSlots;
}

bool IsExact(const TSlot& aSlot) {
  return aSlot.Type == SQL_SHORT || aSlot.Type == SQL_LONG || aSlot.Type == SQL_INT64;
}

bool IsText(const TSlot& aSlot) { return aSlot.Type == SQL_VARYING || aSlot.Type == SQL_TEXT; }

// Long texts go to a blob in pieces of this size.
constexpr qsizetype kSegment = 32768;

}  // namespace

// Holds the prepared statement with one message buffer for each direction. The setters write
// values into InBuffer or keep them in Blobs, Execute sends them, and Returned reads OutBuffer.
struct TPreparedStatement::TImpl {
  explicit TImpl(TSQLConnection& aConnection) : Connection(aConnection), Session(aConnection.Session()) {}

  // Comparing session numbers also catches a connection that was closed and opened again: it is
  // connected, but the statement belongs to the earlier session.
  void RequireSession() const {
    if (!Connection.Connected() || Connection.Session() != Session)
      throw EDatabaseError(QStringLiteral("A instrução foi preparada numa conexão que já foi fechada."));
  }

  const TSlot& Param(int aParam) const {
    // The negative case is tested first, because the cast to size_t would turn -1 into a huge
    // number.
    if (aParam < 0 || size_t(aParam) >= Params.size())
      throw EDatabaseError(QStringLiteral("A instrução não tem o parâmetro %1.").arg(aParam));
    return Params[size_t(aParam)];
  }

  [[noreturn]] static void Refuse(int aParam, const QString& aWhat) {
    throw EDatabaseError(QStringLiteral("O parâmetro %1 da instrução não aceita %2.").arg(aParam).arg(aWhat), 0,
                         QStringLiteral("07006"));
  }

  [[noreturn]] static void OutOfRange(int aParam) {
    throw EDatabaseError(QStringLiteral("O valor não cabe no parâmetro %1 da instrução.").arg(aParam), 0,
                         QStringLiteral("22003"));
  }

  // The value's place in the input message, marked as not NULL; a text kept for a blob is dropped.
  unsigned char* Place(int aParam) {
    // Param checks the index before Blobs is indexed with it; both vectors have the same size.
    const TSlot& lSlot = Param(aParam);
    Blobs[size_t(aParam)].reset();
    const short lNotNull = 0;
    std::memcpy(InBuffer.data() + lSlot.NullOffset, &lNotNull, sizeof lNotNull);
    return InBuffer.data() + lSlot.Offset;
  }

  // T must have exactly the size the slot's type takes in the message, since nothing here checks
  // it. The bytes are copied because the buffer is plain bytes with no typed objects in it.
  template <typename T>
  void Put(int aParam, T aValue) {
    std::memcpy(Place(aParam), &aValue, sizeof aValue);
  }

  // A whole number already counted in the parameter's scale.
  void PutExact(int aParam, qint64 aScaled) {
    // The range is checked before Put touches the message, so a refused value leaves the earlier
    // binding in place. For a SQL_SHORT of scale -2, 327.67 arrives as 32767 and fits, while
    // 327.68 arrives as 32768 and is refused.
    switch (Param(aParam).Type) {
      case SQL_SHORT:
        if (aScaled < std::numeric_limits<ISC_SHORT>::min() || aScaled > std::numeric_limits<ISC_SHORT>::max())
          OutOfRange(aParam);
        return Put(aParam, ISC_SHORT(aScaled));
      case SQL_LONG:
        if (aScaled < std::numeric_limits<ISC_LONG>::min() || aScaled > std::numeric_limits<ISC_LONG>::max())
          OutOfRange(aParam);
        return Put(aParam, ISC_LONG(aScaled));
      // Callers come here only after IsExact, so what remains is SQL_INT64, which holds every
      // qint64.
      default:
        return Put(aParam, ISC_INT64(aScaled));
    }
  }

  // Writes one kept value as a new blob in the run's transaction and puts the blob's id, not its
  // content, into the message. It must therefore run before the statement is executed.
  void PutBlob(IAttachment* aAttachment, ITransaction* aTransaction, size_t aParam) {
    const QByteArray& lText = *Blobs[aParam];
    ThrowStatusWrapper* lStatus = &Status;
    ISC_QUAD lId{};
    TFbRef<IBlob> lBlob(aAttachment->createBlob(lStatus, aTransaction, &lId, 0, nullptr));
    // 70000 bytes go as pieces of 32768, 32768 and 4464; an empty value sends no piece and leaves
    // an empty blob.
    for (qsizetype lAt = 0; lAt < lText.size(); lAt += kSegment)
      lBlob->putSegment(lStatus, unsigned(std::min(kSegment, lText.size() - lAt)), lText.constData() + lAt);
    lBlob.End([&](IBlob* aBlob) { aBlob->close(lStatus); });
    const TSlot& lSlot = Params[aParam];
    const short lNotNull = 0;
    std::memcpy(InBuffer.data() + lSlot.NullOffset, &lNotNull, sizeof lNotNull);
    std::memcpy(InBuffer.data() + lSlot.Offset, &lId, sizeof lId);
  }

  TSQLConnection& Connection;
  // The connection's session at the time of preparing, which RequireSession compares with the
  // current one.
  quint64 Session;
  TStatus Status;  // for the calls of every run: a wrapper clears what a failed call left in it
  // Given back after its metadata; its release frees it in the engine, and after a close of the
  // connection only gives back the client's interface.
  TFbRef<IStatement> Statement;
  TFbRef<IMessageMetadata> Input;
  TFbRef<IMessageMetadata> Output;
  std::vector<TSlot> Params;
  std::vector<TSlot> Columns;
  // Keeps its contents between runs, which is why a bound value stays until it is bound again.
  std::vector<unsigned char> InBuffer;
  std::vector<unsigned char> OutBuffer;
  // The text bound to each text blob parameter: the blob is written anew at every run.
  std::vector<std::optional<QByteArray>> Blobs;
  // Guards OutBuffer: Returned refuses to read it while this is false.
  bool HasRow = false;
};

// Prepares inside a transaction, as the client's prepare call takes one, then sizes the buffers
// from the metadata. An exception on the way releases whatever oImpl already holds.
TPreparedStatement::TPreparedStatement(TSQLConnection& aConnection, const QString& aSQL)
    : oImpl(std::make_unique<TImpl>(aConnection)) {
  IAttachment* lAttachment = TFbConnectionAccess::Attachment(aConnection);
  const QByteArray lText = aSQL.toUtf8();
  TFbConnectionAccess::InTransaction(aConnection, [&](ITransaction* aTransaction) {
    TStatus lStatus;
    try {
      oImpl->Statement = TFbRef<IStatement>(
          lAttachment->prepare(&lStatus, aTransaction, unsigned(lText.size()), lText.constData(),
                               TFbConnectionAccess::Dialect(aConnection), IStatement::PREPARE_PREFETCH_METADATA));
      const unsigned lType = oImpl->Statement->getType(&lStatus);
      // Execute opens no cursor and has room for one row, so a query that yields many is refused
      // here rather than at its first run.
      if (lType == isc_info_sql_stmt_select || lType == isc_info_sql_stmt_select_for_upd)
        throw EDatabaseError(
            QStringLiteral("Uma consulta de várias linhas não se prepara para executar: %1").arg(aSQL));
      oImpl->Input = TFbRef<IMessageMetadata>(oImpl->Statement->getInputMetadata(&lStatus));
      oImpl->Output = TFbRef<IMessageMetadata>(oImpl->Statement->getOutputMetadata(&lStatus));
      oImpl->Params = Slots(oImpl->Input.Get());
      oImpl->Columns = Slots(oImpl->Output.Get());
      oImpl->InBuffer.assign(oImpl->Input->getMessageLength(&lStatus), 0);
      oImpl->OutBuffer.assign(oImpl->Output->getMessageLength(&lStatus), 0);
    } catch (const FbException& e) {
      RaiseFbStatus(e.getStatus());
    }
  });
  // Must come before the loop below, since SetNull indexes Blobs.
  oImpl->Blobs.resize(oImpl->Params.size());
  // The zeroed buffer would read as "not NULL" for each parameter, so the NULL marks are written
  // explicitly.
  for (int i = 0; i < ParamCount(); ++i) SetNull(i);
}

TPreparedStatement::~TPreparedStatement() = default;

int TPreparedStatement::ParamCount() const { return int(oImpl->Params.size()); }

// Only the mark changes; the old value bytes stay in the message and are ignored. The kept blob
// has to go too, or PutBlob would mark the parameter as not NULL again at the next run.
void TPreparedStatement::SetNull(int aParam) {
  const TSlot& lSlot = oImpl->Param(aParam);
  oImpl->Blobs[size_t(aParam)].reset();
  const short lNull = -1;
  std::memcpy(oImpl->InBuffer.data() + lSlot.NullOffset, &lNull, sizeof lNull);
}

void TPreparedStatement::SetBigInt(int aParam, qint64 aValue) {
  const TSlot& lSlot = oImpl->Param(aParam);
  if (IsExact(lSlot)) {
    qint64 lScaled = aValue;
    // Multiplies by ten once per decimal of the parameter: 12 into scale -2 becomes 120, then
    // 1200. An overflow of 64 bits is caught at the step where it happens.
    for (int i = lSlot.Scale; i < 0; ++i)
      if (__builtin_mul_overflow(lScaled, qint64(10), &lScaled)) TImpl::OutOfRange(aParam);
    return oImpl->PutExact(aParam, lScaled);
  }
  // A double holds whole numbers exactly up to 2^53 and a float up to 2^24; larger ones may be
  // rounded.
  if (lSlot.Type == SQL_DOUBLE) return oImpl->Put(aParam, double(aValue));
  if (lSlot.Type == SQL_FLOAT) return oImpl->Put(aParam, float(aValue));
  if (IsText(lSlot)) return SetString(aParam, QString::number(aValue));
  TImpl::Refuse(aParam, QStringLiteral("um número inteiro"));
}

void TPreparedStatement::SetFloat(int aParam, double aValue) {
  const TSlot& lSlot = oImpl->Param(aParam);
  if (IsExact(lSlot)) {
    // Infinity and NaN have no decimal digits to pass on, so they are stopped before the
    // conversion to text.
    if (!std::isfinite(aValue)) TImpl::OutOfRange(aParam);
    // Through the decimal text a literal would carry, so the rounding is the one a statement text gets.
    return SetDecimal(aParam, QString::number(aValue, 'f', -lSlot.Scale));
  }
  if (lSlot.Type == SQL_DOUBLE) return oImpl->Put(aParam, aValue);
  if (lSlot.Type == SQL_FLOAT) return oImpl->Put(aParam, float(aValue));
  TImpl::Refuse(aParam, QStringLiteral("um número com decimais"));
}

void TPreparedStatement::SetDecimal(int aParam, const QString& aDecimal) {
  // Takes "12", "12.", ".5" and "-3", but not a lone ".", a comma or an exponent such as "1e5".
  static const QRegularExpression kDecimal(QStringLiteral("^[+-]?([0-9]+[.]?[0-9]*|[.][0-9]+)$"));
  const TSlot& lSlot = oImpl->Param(aParam);
  if (IsText(lSlot)) return SetString(aParam, aDecimal);
  const bool lExact = IsExact(lSlot);
  if (!lExact && lSlot.Type != SQL_DOUBLE && lSlot.Type != SQL_FLOAT)
    TImpl::Refuse(aParam, QStringLiteral("um número decimal"));
  // With scale -2, "12.50" becomes 1250 without passing through a double. When the conversion
  // gives nothing, the checks below decide which error to raise.
  if (lExact)
    if (const std::optional<qint64> lScaled = Notation::ScaledFromDecimalText(aDecimal, -lSlot.Scale))
      return oImpl->PutExact(aParam, *lScaled);
  if (!kDecimal.match(aDecimal).hasMatch())
    TImpl::Refuse(aParam, QStringLiteral("\"%1\" como número decimal").arg(aDecimal));
  // The text is a well-formed number here, so the failed conversion is reported as a value out of
  // range.
  if (lExact) TImpl::OutOfRange(aParam);
  // Only a double or float parameter gets this far, so SetFloat stores the value and does not call
  // back into SetDecimal.
  SetFloat(aParam, aDecimal.toDouble());
}

void TPreparedStatement::SetDate(int aParam, const QDate& aValue) {
  const TSlot& lSlot = oImpl->Param(aParam);
  // Comes after Param, so a wrong index raises an error even with an invalid date.
  if (!aValue.isValid()) return SetNull(aParam);
  if (IsText(lSlot)) return SetString(aParam, Notation::DateText(aValue));
  const ISC_DATE lDate = FbMaster()->getUtilInterface()->encodeDate(unsigned(aValue.year()), unsigned(aValue.month()),
                                                                    unsigned(aValue.day()));
  if (lSlot.Type == SQL_TYPE_DATE) return oImpl->Put(aParam, lDate);
  // The zero is the time of day: the date is stored as its midnight.
  if (lSlot.Type == SQL_TIMESTAMP) return oImpl->Put(aParam, ISC_TIMESTAMP{lDate, 0});
  TImpl::Refuse(aParam, QStringLiteral("uma data"));
}

void TPreparedStatement::SetString(int aParam, const QString& aValue) {
  const TSlot& lSlot = oImpl->Param(aParam);
  // Sizes are compared in UTF-8 bytes, not characters: "São" takes 4.
  const QByteArray lBytes = aValue.toUtf8();
  if (lSlot.Type == SQL_BLOB) {
    // Place drops any kept blob, so it has to come before the assignment. The bytes wait in Blobs
    // because the blob itself is created in the transaction of each run.
    oImpl->Place(aParam);
    oImpl->Blobs[size_t(aParam)] = lBytes;
    return;
  }
  if (!IsText(lSlot)) TImpl::Refuse(aParam, QStringLiteral("um texto"));
  // Checked before Place, so a text that is too long leaves the earlier binding as it was.
  if (lBytes.size() > qsizetype(lSlot.Length))
    throw EDatabaseError(QStringLiteral("Um texto de %1 bytes não cabe no parâmetro %2 da instrução, que leva %3.")
                             .arg(lBytes.size())
                             .arg(aParam)
                             .arg(lSlot.Length),
                         0, QStringLiteral("22001"));
  unsigned char* lPlace = oImpl->Place(aParam);
  // A VARYING is a two-byte length followed by the bytes, with no terminator: "abc" is stored as
  // 3, then the three letters.
  if (lSlot.Type == SQL_VARYING) {
    const auto lLength = static_cast<unsigned short>(lBytes.size());
    std::memcpy(lPlace, &lLength, sizeof lLength);
    std::memcpy(lPlace + sizeof lLength, lBytes.constData(), size_t(lBytes.size()));
  } else {
    // A fixed-length text is filled up with blanks, as the engine pads it.
    std::memset(lPlace, ' ', lSlot.Length);
    // Overwrites the start of the blanks: "ab" in a slot of 5 bytes ends with three of them.
    std::memcpy(lPlace, lBytes.constData(), size_t(lBytes.size()));
  }
}

// Differs from SetString in making no text conversion and in accepting nothing but a blob
// parameter.
void TPreparedStatement::SetBytes(int aParam, const QByteArray& aValue) {
  if (oImpl->Param(aParam).Type != SQL_BLOB) TImpl::Refuse(aParam, QStringLiteral("bytes"));
  oImpl->Place(aParam);
  oImpl->Blobs[size_t(aParam)] = aValue;
}

// Checks the session, writes the blobs, then runs the statement, with the last two in the same
// transaction. The buffers are reused, so a further run needs only the values that change.
void TPreparedStatement::Execute() {
  oImpl->RequireSession();
  // Cleared first, so that after a failed engine call Returned does not hand out the previous
  // run's row.
  oImpl->HasRow = false;
  IAttachment* lAttachment = TFbConnectionAccess::Attachment(oImpl->Connection);
  TFbConnectionAccess::InTransaction(oImpl->Connection, [&](ITransaction* aTransaction) {
    try {
      // The statement's message carries the blob ids, so they must be in place before execute.
      for (size_t i = 0; i < oImpl->Blobs.size(); ++i)
        if (oImpl->Blobs[i]) oImpl->PutBlob(lAttachment, aTransaction, i);
      const bool lReturns = !oImpl->Columns.empty();
      // A statement without returned columns gets null for both the output metadata and the
      // buffer.
      oImpl->Statement->execute(&oImpl->Status, aTransaction, oImpl->Input.Get(), oImpl->InBuffer.data(),
                                lReturns ? oImpl->Output.Get() : nullptr, lReturns ? oImpl->OutBuffer.data() : nullptr);
      oImpl->HasRow = lReturns;
    } catch (const FbException& e) {
      RaiseFbStatus(e.getStatus());
    }
  });
}

int TPreparedStatement::RowsAffected() {
  oImpl->RequireSession();
  try {
    return int(oImpl->Statement->getAffectedRecords(&oImpl->Status));
  } catch (const FbException& e) {
    RaiseFbStatus(e.getStatus());
  }
}

// Reads from OutBuffer, which the next Execute may overwrite; the QVariant holds its own copy of
// the value.
QVariant TPreparedStatement::Returned(int aColumn) const {
  if (!oImpl->HasRow || aColumn < 0 || size_t(aColumn) >= oImpl->Columns.size())
    throw EDatabaseError(QStringLiteral("A instrução não devolveu a coluna %1.").arg(aColumn));
  const TSlot& lSlot = oImpl->Columns[size_t(aColumn)];
  const unsigned char* lAt = oImpl->OutBuffer.data() + lSlot.Offset;
  short lNull = 0;
  // Read before the value, whose bytes mean nothing when the column is NULL.
  std::memcpy(&lNull, oImpl->OutBuffer.data() + lSlot.NullOffset, sizeof lNull);
  if (lNull) return QVariant();
  // The argument serves only to name the type to read and to give the copy a place; its value is
  // overwritten.
  const auto lRead = [lAt]<typename T>(T aValue) {
    std::memcpy(&aValue, lAt, sizeof aValue);
    return aValue;
  };
  qint64 lWhole = 0;
  switch (lSlot.Type) {
    case SQL_SHORT:
      lWhole = lRead(ISC_SHORT{});
      break;
    case SQL_LONG:
      lWhole = lRead(ISC_LONG{});
      break;
    case SQL_INT64:
      lWhole = lRead(ISC_INT64{});
      break;
    case SQL_VARYING: {
      const auto lLength = lRead(static_cast<unsigned short>(0));
      return QString::fromUtf8(reinterpret_cast<const char*>(lAt + sizeof lLength), lLength);
    }
    case SQL_TEXT:
      // The whole declared length is taken, so a CHAR comes back with its padding blanks.
      return QString::fromUtf8(reinterpret_cast<const char*>(lAt), lSlot.Length);
    default:
      throw EDatabaseError(
          QStringLiteral("A coluna %1 devolvida é de um tipo que não se lê aqui (%2).").arg(aColumn).arg(lSlot.Type));
  }
  // A stored 1250 with scale -2 comes back as 1250 / 100 = 12.5.
  if (lSlot.Scale < 0) return double(lWhole) / std::pow(10.0, -lSlot.Scale);
  // Unscaled 64-bit columns keep their width; the two smaller types fit in an int.
  if (lSlot.Type == SQL_INT64) return lWhole;
  return int(lWhole);
}
