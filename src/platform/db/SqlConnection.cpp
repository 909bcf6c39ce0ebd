// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/SqlConnection.h"

#include "platform/db/FbClient.h"
#include "platform/db/FileStamp.h"
#include "platform/db/FbRef.h"
#include "platform/db/LockFolder.h"
#include "platform/Signals.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QCoreApplication>
#include <QHash>

#include <firebird/Interface.h>
#include <ibase.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#include <vector>

using namespace Firebird;

namespace {

// Runs SQL on a Firebird database through the client library's object interface and turns its
// failures into EDatabaseError. Open builds the attach and transaction parameters from the
// "Name=Value" list; ExecuteDirect, Query and Stream then pass through Watched, Reattach and
// InTransaction to Execute, which prepares the statement and hands over each row's buffer. Query
// decodes rows into variants, while Stream lends them in place. A statement joins the explicit
// transaction if there is one, and otherwise gets its own, committed at once. When the server goes
// away the attachment is given up, and the next statement attaches again.
IMaster* Master() {
  static IMaster* lMaster = fb_get_master_interface();
  return lMaster;
}

// Only an exact match with one of the four texts counts; a null or any other text gives 0, meaning
// no system error was recognised.
int SystemErrorNamed(const char* aText) {
  static const struct {
    int Number;
    const char* Text;
  } kErrors[] = {{ENOENT, "No such file or directory"},
                 {EACCES, "Permission denied"},
                 {EPERM, "Operation not permitted"},
                 {EROFS, "Read-only file system"}};
  for (const auto& e : kErrors)
    if (aText && std::strcmp(aText, e.Text) == 0) return e.Number;
  return 0;
}

// Turns a failed status into the one exception type callers handle: the formatted message, the
// first engine code, the SQLSTATE, all engine codes in order, and the first system error found. It
// never returns, so functions that end in it need no value after the call.
[[noreturn]] void RaiseStatus(IStatus* aStatus) {
  char lText[4096] = {};
  Master()->getUtilInterface()->formatStatus(lText, sizeof lText, aStatus);
  FB_SQLSTATE_STRING lState = {};
  fb_sqlstate(lState, aStatus->getErrors());
  const intptr_t* lErrors = aStatus->getErrors();
  // The main code is the first entry of the status, or 0 when the status starts with another kind
  // of entry.
  long lCode = (lErrors[0] == isc_arg_gds) ? static_cast<long>(lErrors[1]) : 0;
  // The status is a run of (kind, value) pairs to isc_arg_end; a counted string takes two values.
  QVector<long> lCodes;
  int lSystemError = 0;
  // Reading the kind moves p to its value, and the end of the loop moves it past that. For (gds,
  // code, string, pointer, end) p steps from 0 to 2 to 4 and stops. A wrong step would take a
  // value for a kind and run past the end.
  for (const intptr_t* p = lErrors; *p != isc_arg_end;) {
    const intptr_t lKind = *p++;
    if (lKind == isc_arg_gds) lCodes.append(static_cast<long>(*p));
    // The first system error wins; later entries leave it alone.
    if (lKind == isc_arg_unix && lSystemError == 0) lSystemError = static_cast<int>(*p);
    // A server sends the operating system's error as its text, in the C locale.
    if (lKind == isc_arg_interpreted && lSystemError == 0)
      lSystemError = SystemErrorNamed(reinterpret_cast<const char*>(*p));
    p += (lKind == isc_arg_cstring) ? 2 : 1;
  }
  throw EDatabaseError(QString::fromUtf8(lText).trimmed(), lCode, QString::fromLatin1(lState), lCodes, lSystemError);
}

using TStatus = TFbStatus;

// Best-effort cleanup that must not throw while another error is on its way; tells whether it worked.
template <typename TFunc>
bool Quietly(TFunc aFunc) {
  // Works on a status of its own, so the status of the error being reported stays untouched. The
  // state has to be read before dispose, which gives the status back.
  CheckStatusWrapper lStatus(Master()->getStatus());
  aFunc(&lStatus);
  const bool lOk = !(lStatus.getState() & IStatus::STATE_ERRORS);
  lStatus.dispose();
  return lOk;
}

// Ends an interface on an error path or at close without raising: when the ending call fails (a lost
// connection) the interface is given back all the same.
template <typename TInterface, typename TEnd>
void EndQuietly(TFbRef<TInterface>& aRef, TEnd aEnd) {
  // A successful ending call such as detach or rollback also releases the interface, so release is
  // called only when it failed; doing both would release it twice.
  aRef.End([&](TInterface* aInterface) {
    if (!Quietly([&](CheckStatusWrapper* s) { aEnd(aInterface, s); })) aInterface->release();
  });
}

// Rolls back and drops the transaction without raising. Close and LoseAttachment call it without
// checking first that a transaction is there.
void Abandon(TFbRef<ITransaction>& aTransaction) {
  EndQuietly(aTransaction, [](ITransaction* t, CheckStatusWrapper* s) { t->rollback(s); });
}

// Embedded access needs a writable lock folder that no other user can plant links in: the default
// /tmp/firebird is created 0770 by the first process that uses it, so another user gets a private one.
void EnsureLockFolder() {
  static std::once_flag lOnce;
  // Runs once per process and must come before the first attach, because the engine reads
  // FIREBIRD_LOCK when it starts. A value already set in the environment wins, and when no folder
  // is chosen the engine keeps its default.
  std::call_once(lOnce, [] {
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK")) return;
    const QString lFolder =
        ChooseLockFolder(QStringLiteral("/tmp/firebird"), qEnvironmentVariable("XDG_RUNTIME_DIR"), QDir::tempPath());
    if (!lFolder.isEmpty()) setenv("FIREBIRD_LOCK", QFile::encodeName(lFolder).constData(), 1);
  });
}

// Where one output column lies in a row's message buffer and how to read it. Offset and NullOffset
// count bytes from the start of the buffer, and Length is in bytes, not characters.
struct TColumn {
  TFieldDef Def;
  unsigned SubType = 0;
  unsigned CharSet = 0;
  unsigned Length = 0;
  unsigned Offset = 0;
  unsigned NullOffset = 0;
};

// Compared with TColumn::CharSet: a UTF8 CHAR needs its padding cut by characters, and an OCTETS
// column is returned as bytes without any text decoding.
constexpr unsigned kCharSetUtf8 = 4;
constexpr unsigned kCharSetOctets = 1;

// A stored text as it is stored: QString::fromUtf8 drops a leading byte-order mark, which would
// make a text that begins with U+FEFF read (and then be written back) without its first character.
QString StoredText(const char* aBytes, qsizetype aLength) {
  // The bytes EF BB BF 41 give U+FEFF followed by "A". The length is tested first, so a text
  // shorter than three bytes is not read past its end.
  static constexpr char kMark[] = "\xEF\xBB\xBF";
  if (aLength >= 3 && std::memcmp(aBytes, kMark, 3) == 0)
    return QChar(0xFEFF) + QString::fromUtf8(aBytes + 3, aLength - 3);
  return QString::fromUtf8(aBytes, aLength);
}

}  // namespace

// The state behind one connection. Open rewrites the options each time from the parameter list,
// while Close leaves Session and StampAtOpen as they were.
struct TSQLConnection::TImpl {
  TFbRef<IAttachment> Attachment;
  TFbRef<ITransaction> Transaction;  // the explicit one, when started; given back before the attachment
  // Transaction parameters built once by Open and used again by each Begin: Tpb follows the
  // connection's settings, SnapshotTpb is the fixed read-only one.
  std::vector<unsigned char> Tpb;
  std::vector<unsigned char> SnapshotTpb;
  // 0 until the first successful open. Each later one, a reattach included, gets a new number, so
  // a change tells that the attachment is not the same one.
  quint64 Session = 0;
  bool Lost = false;  // the attachment was given up when its server went away
  QByteArray StampAtOpen;
  unsigned Dialect = 3;
  bool CommitRetain = false;
  bool TrimChar = false;
  qint64 BlobLimit = -1;  // bytes; -1 fetches long values whole
  // Every column of the database's own tables by "TABLE.COLUMN", once read; cleared at close.
  std::optional<QHash<QString, TColumnInfo>> Columns;

  // Has to come before Begin and the other users of Attachment, which dereference it without a
  // check.
  void RequireOpen() const {
    if (!Attachment) throw EDatabaseError(QStringLiteral("A conexão com o banco de dados não está aberta."));
  }

  // Gives up an attachment whose server is gone: its transaction and statements went with it, and
  // a detach would only wait on the dead connection.
  void LoseAttachment() {
    // Lost is what lets Reattach open the connection again later. The transaction is given up
    // before the attachment it belongs to, and the cached columns go because the next attachment
    // may find other tables.
    Lost = true;
    Columns.reset();
    Abandon(Transaction);
    EndQuietly(Attachment, [](IAttachment* a, CheckStatusWrapper* s) { a->detach(s); });
  }

  // Runs aWork; a lost connection on the way is given up before the error goes on.
  template <typename TWork>
  auto Watched(TWork aWork) {
    // The work is not run again here, since part of it may have taken effect; the caller gets the
    // error, and the next call starts with Reattach.
    try {
      return aWork();
    } catch (const EDatabaseError& e) {
      if (e.ConnectionLost()) LoseAttachment();
      throw;
    }
  }

  // Starts a transaction and gives its ownership to the caller. The attachment must be open.
  TFbRef<ITransaction> Begin(TIsolation aIsolation = TIsolation::Configured) {
    const std::vector<unsigned char>& lTpb = aIsolation == TIsolation::ReadSnapshot ? SnapshotTpb : Tpb;
    TStatus lStatus;
    try {
      return TFbRef<ITransaction>(
          Attachment->startTransaction(&lStatus, static_cast<unsigned>(lTpb.size()), lTpb.data()));
    } catch (const FbException& e) {
      RaiseStatus(e.getStatus());
    }
  }

  // Commits or rolls back and reports a failure. After a failed commit the transaction is still
  // active, so it is rolled back before the error is raised; Abandon has its own status and leaves
  // the commit's error intact.
  static void Finish(TFbRef<ITransaction>& aTransaction, bool aCommit) {
    TStatus lStatus;
    try {
      aTransaction.End([&](ITransaction* t) {
        if (aCommit)
          t->commit(&lStatus);
        else
          t->rollback(&lStatus);
      });
    } catch (const FbException& e) {
      Abandon(aTransaction);
      RaiseStatus(e.getStatus());
    }
  }

  // Runs aWork in the explicit transaction, or in one of its own committed at once.
  template <typename TWork>
  auto InTransaction(TWork aWork) {
    // A failure inside the explicit transaction leaves that transaction to whoever started it; a
    // transaction started here is rolled back before the error goes on. The result is kept in a
    // variable until the commit, so aWork must return a default-constructible value and not void.
    RequireOpen();
    if (Transaction) return aWork(Transaction.Get());
    TFbRef<ITransaction> lOwn = Begin();
    decltype(aWork(lOwn.Get())) lResult;
    try {
      lResult = aWork(lOwn.Get());
    } catch (...) {
      Abandon(lOwn);
      throw;
    }
    // Outside the try block, as Finish already gives up the transaction when the commit fails. The
    // result is returned only after the commit has succeeded.
    Finish(lOwn, true);
    return lResult;
  }

  // Blobs read during the current statement, by identifier: a join repeats one recipe's texts on
  // every line of it, and reading each stored blob once keeps loading the book a single pass.
  std::unordered_map<quint64, QVariant> BlobCache;

  QVariant ReadBlob(ITransaction* aTransaction, ISC_QUAD aId, bool aText) {
    // Joins both halves of the identifier into one key: high 1 and low 5 give 4294967301. Going
    // through quint32 keeps a negative half from spreading its sign over the upper bits.
    const quint64 lKey = (quint64(quint32(aId.gds_quad_high)) << 32) | quint32(aId.gds_quad_low);
    if (auto lHit = BlobCache.find(lKey); lHit != BlobCache.end()) return lHit->second;
    QVariant lValue = FetchBlob(aTransaction, aId, aText);
    BlobCache.emplace(lKey, lValue);
    return lValue;
  }

  // Reads a stored blob from its start, whole or up to BlobLimit bytes, and gives a string for
  // text and a byte array otherwise. It needs the transaction in which the identifier was fetched.
  QVariant FetchBlob(ITransaction* aTransaction, ISC_QUAD aId, bool aText) {
    TStatus lStatus;
    TFbRef<IBlob> lBlob(Attachment->openBlob(&lStatus, aTransaction, &aId, 0, nullptr));
    QByteArray lBytes;
    char lSegment[32768];
    for (;;) {
      unsigned lLength = 0;
      int lResult = lBlob->getSegment(&lStatus, sizeof lSegment, lSegment, &lLength);
      // RESULT_SEGMENT means that the segment is longer than the buffer and its rest comes with
      // the next call, so those bytes count too. The other results end the blob.
      if (lResult != IStatus::RESULT_OK && lResult != IStatus::RESULT_SEGMENT) break;
      lBytes.append(lSegment, static_cast<qsizetype>(lLength));
      // The limit is tested after each piece: with 65536 bytes allowed, two full pieces of 32768
      // end the reading.
      if (BlobLimit >= 0 && lBytes.size() >= BlobLimit) {
        lBytes.truncate(BlobLimit);
        break;
      }
    }
    lBlob.End([&](IBlob* b) { b->close(&lStatus); });
    if (aText) return StoredText(lBytes.constData(), lBytes.size());
    return lBytes;
  }

  // Turns one column of a fetched row into a variant that no longer depends on the buffer. The
  // null indicator comes first: for a NULL the value bytes mean nothing, and a blob identifier
  // among them must not be opened.
  QVariant Decode(ITransaction* aTransaction, const TColumn& aColumn, const unsigned char* aBuffer) {
    if (*reinterpret_cast<const short*>(aBuffer + aColumn.NullOffset)) return QVariant();
    const unsigned char* p = aBuffer + aColumn.Offset;
    const int lScale = aColumn.Def.Scale;
    // Scale is the negative number of decimals: a stored 250 with scale -2 gives 2.5 as a double.
    // Without decimals the value stays a whole number, exact over all 64 bits.
    auto lScaled = [lScale](qint64 aValue) -> QVariant {
      if (lScale >= 0) return aValue;
      return static_cast<double>(aValue) / std::pow(10.0, -lScale);
    };
    switch (aColumn.Def.SqlType) {
      case SQL_TEXT: {
        const char* s = reinterpret_cast<const char*>(p);
        if (aColumn.CharSet == kCharSetOctets) return QByteArray(s, aColumn.Length);
        QString lText = StoredText(s, aColumn.Length);
        // A fixed-length UTF8 column is padded to four bytes a character. Its characters are
        // counted as code points: one beyond the basic plane takes two QChars and stays whole.
        if (aColumn.CharSet == kCharSetUtf8) {
          // A CHAR(10) has a Length of 40. Ten plain letters fill 10 bytes and spaces the other
          // 30, so the decoded text has 40 characters and is cut to 40 / 4 = 10.
          qsizetype lEnd = 0;
          for (unsigned n = 0; n < aColumn.Length / 4 && lEnd < lText.size(); ++n)
            lEnd += (lText.at(lEnd).isHighSurrogate() && lEnd + 1 < lText.size()) ? 2 : 1;
          lText.truncate(lEnd);
        }
        // Applies to fixed-length columns only, where trailing spaces may be padding; in a VARCHAR
        // they are data and are kept.
        if (TrimChar) {
          while (lText.endsWith(QLatin1Char(' '))) lText.chop(1);
        }
        return lText;
      }
      case SQL_VARYING: {
        // A VARCHAR starts with its length in bytes, and only that many of the bytes after it
        // belong to the value.
        const auto lLength = *reinterpret_cast<const unsigned short*>(p);
        const char* s = reinterpret_cast<const char*>(p + sizeof(unsigned short));
        if (aColumn.CharSet == kCharSetOctets) return QByteArray(s, lLength);
        return StoredText(s, lLength);
      }
      case SQL_SHORT:
        return lScaled(*reinterpret_cast<const ISC_SHORT*>(p));
      case SQL_LONG: {
        const qint64 v = *reinterpret_cast<const ISC_LONG*>(p);
        // An unscaled INTEGER is stored as an int variant, while SMALLINT and BIGINT come through
        // lScaled as 64-bit ones; code that tests a variant's type meets both.
        if (lScale >= 0) return static_cast<int>(v);
        return lScaled(v);
      }
      case SQL_INT64:
        return lScaled(*reinterpret_cast<const ISC_INT64*>(p));
      case SQL_FLOAT:
        return static_cast<double>(*reinterpret_cast<const float*>(p));
      case SQL_DOUBLE:
      case SQL_D_FLOAT:
        return *reinterpret_cast<const double*>(p);
      case SQL_BOOLEAN:
        return *reinterpret_cast<const FB_BOOLEAN*>(p) != 0;
      case SQL_TYPE_DATE: {
        unsigned y, m, d;
        Master()->getUtilInterface()->decodeDate(*reinterpret_cast<const ISC_DATE*>(p), &y, &m, &d);
        // A DATE becomes a date-time at midnight, the form that TField::AsString shows without a
        // time.
        return QDateTime(QDate(int(y), int(m), int(d)), QTime(0, 0));
      }
      case SQL_TYPE_TIME: {
        unsigned h, mi, s, f;
        Master()->getUtilInterface()->decodeTime(*reinterpret_cast<const ISC_TIME*>(p), &h, &mi, &s, &f);
        // A TIME needs some day to be a date-time, and 30 December 1899 is the zero day of the
        // classic date-time count. The engine counts ten-thousandths of a second, so 1234 becomes
        // 123 milliseconds.
        return QDateTime(QDate(1899, 12, 30), QTime(int(h), int(mi), int(s), int(f / 10)));
      }
      case SQL_TIMESTAMP: {
        const auto* ts = reinterpret_cast<const ISC_TIMESTAMP*>(p);
        unsigned y, m, d, h, mi, s, f;
        IUtil* lUtil = Master()->getUtilInterface();
        lUtil->decodeDate(ts->timestamp_date, &y, &m, &d);
        lUtil->decodeTime(ts->timestamp_time, &h, &mi, &s, &f);
        return QDateTime(QDate(int(y), int(m), int(d)), QTime(int(h), int(mi), int(s), int(f / 10)));
      }
      case SQL_BLOB:
        // Blob subtype 1 is text; other subtypes are returned as bytes.
        return ReadBlob(aTransaction, *reinterpret_cast<const ISC_QUAD*>(p), aColumn.SubType == 1);
      case SQL_NULL:
        return QVariant();
      default:
        // Raising names the column and stops the statement, where an empty value would pass for
        // NULL.
        throw EDatabaseError(
            QStringLiteral("Tipo de coluna não suportado (%1) em %2").arg(aColumn.Def.SqlType).arg(aColumn.Def.Name));
    }
  }

  // Copies the layout out of the metadata once per statement, so decoding a row makes no calls for
  // it. The name is the alias, so "X as Y" is found as Y.
  static std::vector<TColumn> Describe(IMessageMetadata* aMeta) {
    TStatus lStatus;
    std::vector<TColumn> lColumns;
    const unsigned lCount = aMeta->getCount(&lStatus);
    for (unsigned i = 0; i < lCount; ++i) {
      TColumn c;
      c.Def.Name = QString::fromUtf8(aMeta->getAlias(&lStatus, i));
      c.Def.SqlType = static_cast<int>(aMeta->getType(&lStatus, i));
      c.Def.Scale = aMeta->getScale(&lStatus, i);
      c.SubType = static_cast<unsigned>(aMeta->getSubType(&lStatus, i));
      c.CharSet = aMeta->getCharSet(&lStatus, i);
      c.Length = aMeta->getLength(&lStatus, i);
      c.Offset = aMeta->getOffset(&lStatus, i);
      c.NullOffset = aMeta->getNullOffset(&lStatus, i);
      lColumns.push_back(c);
    }
    return lColumns;
  }

  // A row read in place from the fetch buffer. Blobs are read each time they are asked for: a
  // streamed query reads each of its rows once.
  struct TBufferRow final : TCursorRow {
    // Holds references and a bare pointer and copies nothing, so a row is valid only during the
    // callback it is passed to: the next fetch overwrites the same buffer.
    TBufferRow(TImpl& aImpl, ITransaction* aTransaction, const std::vector<TColumn>& aColumns,
               const unsigned char* aBuffer)
        : Impl(aImpl), Transaction(aTransaction), Columns(aColumns), Buffer(aBuffer) {}

    const TColumn& Column(int aColumn) const { return Columns.at(static_cast<size_t>(aColumn)); }
    const unsigned char* At(int aColumn) const { return Buffer + Column(aColumn).Offset; }
    template <typename T>
    T Read(int aColumn) const {
      T lValue;
      // Copying the bytes works whatever the alignment of the buffer.
      std::memcpy(&lValue, At(aColumn), sizeof lValue);
      return lValue;
    }

    bool IsNull(int aColumn) const override { return NullAt(aColumn); }
    int AsInteger(int aColumn) const override {
      if (NullAt(aColumn)) return 0;
      const TColumn& c = Column(aColumn);
      // Plain INTEGER and SMALLINT columns are read straight from the buffer without building a
      // variant; scaled and other types take the general way through Value.
      if (c.Def.Scale == 0 && c.Def.SqlType == SQL_LONG) return Read<ISC_LONG>(aColumn);
      if (c.Def.Scale == 0 && c.Def.SqlType == SQL_SHORT) return Read<ISC_SHORT>(aColumn);
      return Value(aColumn).toInt();
    }
    double AsFloat(int aColumn) const override {
      if (NullAt(aColumn)) return 0.0;
      const TColumn& c = Column(aColumn);
      // The same division as in Decode, without the variant: 1999 with scale -2 gives 19.99.
      if (c.Def.SqlType == SQL_INT64 && c.Def.Scale < 0)
        return static_cast<double>(Read<ISC_INT64>(aColumn)) / std::pow(10.0, -c.Def.Scale);
      return Value(aColumn).toDouble();
    }
    QString AsString(int aColumn) const override {
      if (NullAt(aColumn)) return QString();
      return Value(aColumn).toString();
    }
    QDate AsDate(int aColumn) const override {
      if (NullAt(aColumn)) return QDate();
      // A DATE counts days from 17 November 1858, Julian day 2400001.
      if (Column(aColumn).Def.SqlType == SQL_TYPE_DATE) return QDate::fromJulianDay(Read<ISC_DATE>(aColumn) + 2400001);
      // Other types go through the general conversion; a TIMESTAMP loses its time of day here.
      return Value(aColumn).toDate();
    }
    QVariant Value(int aColumn) const override {
      const TColumn& c = Column(aColumn);
      // Goes past BlobCache, which Decode would fill: over a long stream it would hold on to every
      // text read. A NULL blob goes to Decode, which returns an empty variant.
      if (c.Def.SqlType == SQL_BLOB && !NullAt(aColumn))
        return Impl.FetchBlob(Transaction, Read<ISC_QUAD>(aColumn), c.SubType == 1);
      return Impl.Decode(Transaction, c, Buffer);
    }
    bool NullAt(int aColumn) const {
      short lNull;
      std::memcpy(&lNull, Buffer + Column(aColumn).NullOffset, sizeof lNull);
      return lNull != 0;
    }

    TImpl& Impl;
    ITransaction* Transaction;
    const std::vector<TColumn>& Columns;
    const unsigned char* Buffer;
  };

  // Prepares and runs one statement, its text handed over with its explicit length; keeps its rows
  // in aResult when one is given, and gives the number of rows it affected.
  int Run(ITransaction* aTransaction, const QString& aSQL, TQueryResult* aResult) {
    // Empties the blob cache on every way out, errors included, so a value read for one statement
    // cannot answer for a later one.
    struct TClearCache {
      std::unordered_map<quint64, QVariant>& Cache;
      ~TClearCache() { Cache.clear(); }
    } lClearCache{BlobCache};
    // The columns are recorded before any row is fetched, so a query without rows still tells its
    // field names.
    auto lKeepFields = [&](const std::vector<TColumn>& aColumns) {
      if (aResult)
        for (const TColumn& c : aColumns) aResult->Fields.push_back(c.Def);
    };
    auto lKeepRow = [&](const std::vector<TColumn>& aColumns, const unsigned char* aBuffer) {
      // With no result asked for, rows are still fetched but not decoded, so their blobs are not
      // read either.
      if (!aResult) return;
      QVector<QVariant> lValues;
      lValues.reserve(static_cast<qsizetype>(aColumns.size()));
      for (const TColumn& c : aColumns) lValues.push_back(Decode(aTransaction, c, aBuffer));
      aResult->Rows.push_back(std::move(lValues));
    };
    return Execute(aTransaction, aSQL, lKeepFields, lKeepRow);
  }

  // Prepares and runs one statement: its columns go to aOnColumns once, then every row's fetch
  // buffer to aOnRow. Gives the number of rows the statement affected.
  int Execute(ITransaction* aTransaction, const QString& aSQL,
              const std::function<void(const std::vector<TColumn>&)>& aOnColumns,
              const std::function<void(const std::vector<TColumn>&, const unsigned char*)>& aOnRow) {
    TStatus lStatus;
    try {
      const QByteArray lText = aSQL.toUtf8();
      // The length goes along with the text, so the engine does not look for a terminating zero.
      // The output metadata is asked for together with the prepare, as it is needed right after.
      TFbRef<IStatement> lStatement(Attachment->prepare(&lStatus, aTransaction, static_cast<unsigned>(lText.size()),
                                                        lText.constData(), Dialect,
                                                        IStatement::PREPARE_PREFETCH_METADATA));
      TFbRef<IMessageMetadata> lOut(lStatement->getOutputMetadata(&lStatus));
      const std::vector<TColumn> lColumns = Describe(lOut.Get());
      aOnColumns(lColumns);
      // One buffer serves all the rows, so aOnRow must take what it needs before it returns. The
      // cursor gets the same metadata that gave the size and the offsets, which keeps the three in
      // agreement.
      std::vector<unsigned char> lBuffer(lOut->getMessageLength(&lStatus));
      auto lKeepRow = [&] { aOnRow(lColumns, lBuffer.data()); };
      const unsigned lType = lStatement->getType(&lStatus);
      if (lType == isc_info_sql_stmt_select || lType == isc_info_sql_stmt_select_for_upd) {
        TFbRef<IResultSet> lCursor(lStatement->openCursor(&lStatus, aTransaction, nullptr, nullptr, lOut.Get(), 0));
        while (lCursor->fetchNext(&lStatus, lBuffer.data()) == IStatus::RESULT_OK) lKeepRow();
        // Closed explicitly so that a failing close is raised as an error.
        lCursor.End([&](IResultSet* c) { c->close(&lStatus); });
      } else {
        // An INSERT ... RETURNING gives its one row through execute.
        const bool lHasOut = !lColumns.empty();
        lStatement->execute(&lStatus, aTransaction, nullptr, nullptr, lHasOut ? lOut.Get() : nullptr,
                            lHasOut ? lBuffer.data() : nullptr);
        if (lHasOut) lKeepRow();
      }
      // Must be asked for before the statement is freed.
      const int lAffected = static_cast<int>(lStatement->getAffectedRecords(&lStatus));
      lOut.Reset();
      lStatement.End([&](IStatement* s) { s->free(&lStatus); });
      return lAffected;
    } catch (const FbException& e) {
      // Only the library's errors are translated. An EDatabaseError from Decode or an exception
      // from a callback passes through as it is.
      RaiseStatus(e.getStatus());
    }
  }
};

TSQLConnection::TSQLConnection() : oImpl(std::make_unique<TImpl>()) {}

TSQLConnection::~TSQLConnection() {
  try {
    Close();
  } catch (...) {
    // Nothing more can be done for a connection that is going away.
  }
}

quint64 TSQLConnection::Session() const { return oImpl->Session; }

QByteArray TSQLConnection::FileStampAtOpen() const { return oImpl->StampAtOpen; }

namespace {

// The "Name=Value" entries by name in lower case; the first of a name counts.
QHash<QString, QString> ParamValues(const QStringList& aParams) {
  // "Trim Char=False" is kept under "trim char" with the value "False". Only the first '='
  // divides, so "Database=a=b" gives "a=b". The value is not trimmed, and an entry without '=' has
  // an empty one.
  QHash<QString, QString> lValues;
  for (const QString& lEntry : aParams) {
    const qsizetype lEq = lEntry.indexOf(QLatin1Char('='));
    const QString lKey = (lEq < 0 ? lEntry : lEntry.left(lEq)).trimmed().toLower();
    if (!lValues.contains(lKey)) lValues.insert(lKey, lEq < 0 ? QString() : lEntry.mid(lEq + 1));
  }
  return lValues;
}

}  // namespace

// Reads the list as it stands now, which can differ from what the open connection was given.
QString TSQLConnection::Param(const QString& aName) const { return ParamValues(oParams).value(aName.toLower()); }

bool TSQLConnection::Connected() const { return bool(oImpl->Attachment); }

void TSQLConnection::Open() {
  // An open connection is left as it is; changed parameters count from the next open.
  if (Connected()) return;
  EnsureLockFolder();

  const QHash<QString, QString> lValues = ParamValues(oParams);
  auto lValue = [&](const char* aKey) { return lValues.value(QString::fromLatin1(aKey)); };
  // An empty value counts as a missing one and takes the default. After that only "true", in any
  // letter case, switches the option on.
  auto lIs = [&](const char* aKey, const char* aDefault) {
    QString v = lValue(aKey);
    if (v.isEmpty()) v = QString::fromLatin1(aDefault);
    return v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
  };

  bool lDialectOk = false;
  oImpl->Dialect = lValue("sqldialect").toUInt(&lDialectOk);
  // A missing or unreadable dialect would leave 0 here, so 3 takes its place.
  if (!lDialectOk) oImpl->Dialect = 3;
  oImpl->CommitRetain = lIs("commitretain", "false");
  oImpl->TrimChar = lIs("trim char", "false");
  bool lBlobOk = false;
  const int lBlobKb = lValue("blobsize").toInt(&lBlobOk);
  // BlobSize is in kilobytes: 16 gives 16384 bytes, while -1, 0 or an unreadable value means no
  // limit. Widening before multiplying keeps large sizes from overflowing.
  oImpl->BlobLimit = (lBlobOk && lBlobKb > 0) ? qint64(lBlobKb) * 1024 : -1;

  // The connection's character set is UTF8 unless one is named, so accented letters survive.
  QString lCharSet = lValue("servercharset");
  if (lCharSet.isEmpty()) lCharSet = QStringLiteral("UTF8");

  TStatus lStatus;
  try {
    IUtil* lUtil = Master()->getUtilInterface();
    TFbRef<IXpbBuilder> lDpb(lUtil->getXpbBuilder(&lStatus, IXpbBuilder::DPB, nullptr, 0));
    // Tells the engine that the file name is UTF-8, which is how lPath is encoded below; accented
    // folder names depend on the two agreeing.
    lDpb->insertTag(&lStatus, isc_dpb_utf8_filename);
    const QByteArray lUser = lValue("user_name").toUtf8();
    // Name, password and role are sent only when given, as an empty one would be a value of its
    // own to the engine.
    if (!lUser.isEmpty()) lDpb->insertString(&lStatus, isc_dpb_user_name, lUser.constData());
    QByteArray lPassword = lValue("password").toUtf8();
    if (!lPassword.isEmpty()) lDpb->insertString(&lStatus, isc_dpb_password, lPassword.constData());
    lPassword.fill('\0');
    const QByteArray lRole = lValue("rolename").toUtf8();
    if (!lRole.isEmpty()) lDpb->insertString(&lStatus, isc_dpb_sql_role_name, lRole.constData());
    lDpb->insertInt(&lStatus, isc_dpb_sql_dialect, static_cast<int>(oImpl->Dialect));
    lDpb->insertString(&lStatus, isc_dpb_lc_ctype, lCharSet.toUtf8().constData());

    TFbRef<IXpbBuilder> lTpb(lUtil->getXpbBuilder(&lStatus, IXpbBuilder::TPB, nullptr, 0));
    lTpb->insertTag(&lStatus, isc_tpb_write);
    const QString lIsolation = lValue("interbase transisolation").toLower();
    // Both names select a view fixed at the start of the transaction. Any other text, such as the
    // "ReadCommited" of BookParams, or none at all, ends up as read committed.
    if (lIsolation == QLatin1String("repeatableread") || lIsolation == QLatin1String("snapshot")) {
      lTpb->insertTag(&lStatus, isc_tpb_concurrency);
    } else {
      lTpb->insertTag(&lStatus, isc_tpb_read_committed);
      lTpb->insertTag(&lStatus,
                      lIsolation == QLatin1String("dirtyread") ? isc_tpb_no_rec_version : isc_tpb_rec_version);
    }
    // With wait, a statement that meets another transaction's lock waits for it; with nowait it
    // fails at once.
    lTpb->insertTag(&lStatus, lIs("waitonlocks", "true") ? isc_tpb_wait : isc_tpb_nowait);
    const unsigned char* lTpbBuffer = lTpb->getBuffer(&lStatus);
    // The bytes belong to the builder, which goes away at the end of this block, so they are
    // copied.
    oImpl->Tpb.assign(lTpbBuffer, lTpbBuffer + lTpb->getBufferLength(&lStatus));
    // For TIsolation::ReadSnapshot: a transaction that cannot write and sees the database as it
    // was at its start, whatever isolation is configured.
    TFbRef<IXpbBuilder> lSnapshot(lUtil->getXpbBuilder(&lStatus, IXpbBuilder::TPB, nullptr, 0));
    lSnapshot->insertTag(&lStatus, isc_tpb_read);
    lSnapshot->insertTag(&lStatus, isc_tpb_concurrency);
    lSnapshot->insertTag(&lStatus, isc_tpb_wait);
    const unsigned char* lSnapshotBuffer = lSnapshot->getBuffer(&lStatus);
    oImpl->SnapshotTpb.assign(lSnapshotBuffer, lSnapshotBuffer + lSnapshot->getBufferLength(&lStatus));

    TFbRef<IProvider> lProvider(Master()->getDispatcher());
    const QString lDatabase = lValue("database");
    // Before the attach: attaching writes to the file.
    oImpl->StampAtOpen = FileStamp(lDatabase);
    const QByteArray lPath = lDatabase.toUtf8();
    oImpl->Attachment = TFbRef<IAttachment>(lProvider->attachDatabase(
        &lStatus, lPath.constData(), lDpb->getBufferLength(&lStatus), lDpb->getBuffer(&lStatus)));
  } catch (const FbException& e) {
    RaiseStatus(e.getStatus());
  }
  // Shared by all connections and atomic, so two of them opening at once in different threads
  // still get different numbers.
  static std::atomic<quint64> gSessions{0};
  oImpl->Session = ++gSessions;
  // Cleared only after a successful attach: when a reattach fails, the next call tries again.
  oImpl->Lost = false;
  // The client library puts in handlers of its own at its first attach.
  ReinstallTerminationSignalHandler();
}

void TSQLConnection::Close() {
  // Clearing Lost makes this a deliberate close, after which Reattach does nothing. An active
  // transaction is rolled back, not committed, and before the attachment goes.
  oImpl->Lost = false;
  oImpl->Columns.reset();
  Abandon(oImpl->Transaction);
  EndQuietly(oImpl->Attachment, [](IAttachment* a, CheckStatusWrapper* s) { a->detach(s); });
}

bool TSQLConnection::Lost() const { return oImpl->Lost; }

void TSQLConnection::Reattach() {
  // Opens only what was lost. For a connection that was never opened, or was closed by Close, it
  // does nothing and RequireOpen raises the error.
  if (!Connected() && oImpl->Lost) Open();
}

// Asks the server for a sign of life. As it reattaches first, true can also mean a new session, in
// which an earlier transaction no longer exists; Session() tells the two apart.
bool TSQLConnection::Ping() {
  try {
    oImpl->Watched([&] {
      Reattach();
      oImpl->RequireOpen();
      TStatus lStatus;
      try {
        oImpl->Attachment->ping(&lStatus);
      } catch (const FbException& e) {
        RaiseStatus(e.getStatus());
      }
      return 0;
    });
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Runs one statement, drops any rows and returns the number of rows affected. Without an explicit
// transaction the change is committed before this returns.
int TSQLConnection::ExecuteDirect(const QString& aSQL) {
  return oImpl->Watched([&] {
    Reattach();
    return oImpl->InTransaction([&](ITransaction* aTransaction) { return oImpl->Run(aTransaction, aSQL, nullptr); });
  });
}

TQueryResult TSQLConnection::Query(const QString& aSQL) {
  return oImpl->Watched([&] {
    Reattach();
    // The rows are decoded while the transaction is still active, because reading their blobs
    // needs it; the finished result depends on neither.
    return oImpl->InTransaction([&](ITransaction* aTransaction) {
      TQueryResult lResult;
      oImpl->Run(aTransaction, aSQL, &lResult);
      return lResult;
    });
  });
}

// Counts code points, not QChars: "a" followed by U+1F600 has a size of 3 and counts 2. A low
// surrogate is skipped only right after a high one, so a stray half counts as a character.
int CharacterCount(const QString& aText) {
  int lCount = 0;
  for (qsizetype i = 0; i < aText.size(); ++i)
    if (!aText.at(i).isLowSurrogate() || i == 0 || !aText.at(i - 1).isHighSurrogate()) ++lCount;
  return lCount;
}

namespace {

// The largest value of an exact number column: its declared digits when it has them, else its type's.
QString LargestExact(int aType, int aPrecision, int aScale) {
  // Fifteen digits with a scale of 2 give thirteen nines, a point and two nines. The answer is
  // text, since a double could not hold that many digits exactly beyond about fifteen.
  if (aPrecision > 0)
    return QString(aPrecision - aScale, QLatin1Char('9')) +
           (aScale > 0 ? QLatin1Char('.') + QString(aScale, QLatin1Char('9')) : QString());
  const QString lWhole = aType == blr_short  ? QStringLiteral("32767")
                         : aType == blr_long ? QStringLiteral("2147483647")
                                             : QStringLiteral("9223372036854775807");
  if (aScale <= 0) return lWhole;
  // Puts the point into the type's own limit: 2147483647 with a scale of 2 becomes "21474836.47".
  return lWhole.left(lWhole.size() - aScale) + QLatin1Char('.') + lWhole.right(aScale);
}

}  // namespace

// The parameter list that Open reads back by name. The empty ServerCharSet leads to UTF8 and
// BlobSize=-1 to whole blobs; DriverName, ErrorResourceFile and LocaleCode are not read by Open.
QStringList TSQLConnection::BookParams(const QString& aDatabase, const QString& aUserName, const QString& aPassword) {
  return {QStringLiteral("DriverName=Firebird"),
          QStringLiteral("Database=") + aDatabase,
          QStringLiteral("RoleName=RoleName"),
          QStringLiteral("User_Name=") + aUserName,
          QStringLiteral("Password=") + aPassword,
          QStringLiteral("ServerCharSet="),
          QStringLiteral("SQLDialect=3"),
          QStringLiteral("BlobSize=-1"),
          QStringLiteral("CommitRetain=False"),
          QStringLiteral("ErrorResourceFile="),
          QStringLiteral("WaitOnLocks=True"),
          QStringLiteral("LocaleCode=0000"),
          QStringLiteral("Interbase TransIsolation=ReadCommited"),
          QStringLiteral("Trim Char=False")};
}

// Column reads this result by position, so the order of the selected columns must stay as it is.
// The names are trimmed because the system tables pad them, and coalesce also lets in rows whose
// system flag is NULL.
QString TSQLConnection::ColumnSQL() {
  return QStringLiteral(
      "select trim(rf.RDB$RELATION_NAME) as TABELA, trim(rf.RDB$FIELD_NAME) as COLUNA, f.RDB$FIELD_TYPE as TIPO, "
      "f.RDB$CHARACTER_LENGTH as LARGURA, f.RDB$FIELD_PRECISION as DIGITOS, f.RDB$FIELD_SCALE as ESCALA "
      "from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
      "where coalesce(rf.RDB$SYSTEM_FLAG, 0) = 0");
}

// The first call reads the columns of all tables and later ones only look them up, so a table
// changed meanwhile is seen after the next open. Names are looked up in upper case, and an unknown
// one gives null. The pointer leads into the cache and is valid until the connection is closed or
// lost.
const TColumnInfo* TSQLConnection::Column(const QString& aTable, const QString& aColumn) {
  if (!oImpl->Columns) {
    const TQueryResult lRows = Query(ColumnSQL());
    QHash<QString, TColumnInfo> lColumns;
    for (const QVector<QVariant>& r : lRows.Rows) {
      TColumnInfo lInfo;
      const int lType = r.at(2).toInt();
      if (lType == blr_text || lType == blr_varying) lInfo.CharacterLength = r.at(3).toInt();
      if (lType == blr_short || lType == blr_long || lType == blr_int64) {
        lInfo.Exact = true;
        // The catalogue keeps decimals as a negative number: -2 becomes a Scale of 2. A NULL
        // precision reads as 0, which makes LargestExact use the type's own limit.
        lInfo.Scale = -r.at(5).toInt();
        lInfo.Largest = LargestExact(lType, r.at(4).toInt(), lInfo.Scale);
      }
      lColumns.insert(r.at(0).toString() + QLatin1Char('.') + r.at(1).toString(), lInfo);
    }
    // Stored only when complete, so a failed query leaves the cache unset and the next call reads
    // again.
    oImpl->Columns = std::move(lColumns);
  }
  const auto lFound = oImpl->Columns->constFind(aTable.toUpper() + QLatin1Char('.') + aColumn.toUpper());
  return lFound == oImpl->Columns->constEnd() ? nullptr : &*lFound;
}

void TSQLConnection::Stream(const QString& aSQL, const std::function<void(const TCursorRow&)>& aOnRow) {
  // All rows are handed over within one transaction. An exception from aOnRow ends the fetching
  // and reaches the caller, after a rollback if the transaction was started here.
  oImpl->Watched([&] {
    Reattach();
    return oImpl->InTransaction([&](ITransaction* aTransaction) {
      return oImpl->Execute(
          aTransaction, aSQL, [](const std::vector<TColumn>&) {},
          [&](const std::vector<TColumn>& aColumns, const unsigned char* aBuffer) {
            aOnRow(TImpl::TBufferRow(*oImpl, aTransaction, aColumns, aBuffer));
          });
    });
  });
}

void TSQLConnection::StartTransaction(TIsolation aIsolation) {
  oImpl->Watched([&] {
    Reattach();
    oImpl->RequireOpen();
    // One explicit transaction at a time: starting a second would drop the first with its work.
    // TTransactionScope joins an active one instead.
    if (oImpl->Transaction) throw EDatabaseError(QStringLiteral("Uma transação já está ativa."));
    oImpl->Transaction = oImpl->Begin(aIsolation);
    return 0;
  });
}

void TSQLConnection::Commit() {
  // Without a transaction there is nothing to commit and no error. There is no Reattach here,
  // since a new attachment would not hold the old transaction's work.
  if (!oImpl->Transaction) return;
  oImpl->Watched([&] {
    if (oImpl->CommitRetain) {
      TStatus lStatus;
      try {
        // Makes the work permanent but keeps the transaction, so InTransaction() stays true and
        // later statements go on in it. After a failure it is still there to be rolled back.
        oImpl->Transaction->commitRetaining(&lStatus);
      } catch (const FbException& e) {
        RaiseStatus(e.getStatus());
      }
      return 0;
    }
    // Taken out of the connection first, so no explicit transaction remains even when the commit
    // fails; Finish has then rolled it back.
    TFbRef<ITransaction> lTransaction = std::move(oImpl->Transaction);
    TImpl::Finish(lTransaction, true);
    return 0;
  });
}

// Undoes the work and ends the transaction, also under CommitRetain, where it reaches back to the
// last retained commit.
void TSQLConnection::Rollback() {
  if (!oImpl->Transaction) return;
  oImpl->Watched([&] {
    TFbRef<ITransaction> lTransaction = std::move(oImpl->Transaction);
    TImpl::Finish(lTransaction, false);
    return 0;
  });
}

bool TSQLConnection::InTransaction() const { return bool(oImpl->Transaction); }

// Starts a transaction only when none is active. Otherwise the scope joins the one there, its
// aIsolation has no effect, and ending the transaction is left to its starter.
TTransactionScope::TTransactionScope(TSQLConnection& aConnection, TIsolation aIsolation)
    : oConnection(aConnection), oOwned(!aConnection.InTransaction()) {
  if (oOwned) oConnection.StartTransaction(aIsolation);
}

TTransactionScope::~TTransactionScope() {
  // A joined scope left without Commit rolls nothing back; the error has to travel on to the
  // owning scope for the work to be undone.
  if (oOwned && !oDone) {
    try {
      oConnection.Rollback();
    } catch (...) {
      // The error that left the scope is the one worth reporting.
    }
  }
}

void TTransactionScope::Commit() {
  if (oOwned) oConnection.Commit();
  // Set only after the commit has succeeded. If it raised, the destructor still calls Rollback,
  // which ends a transaction kept by CommitRetain and does nothing when Commit already gave it up.
  oDone = true;
}

// This and the next two functions let other sources use helpers that are local to this one.
IMaster* FbMaster() { return Master(); }

void RaiseFbStatus(IStatus* aStatus) { RaiseStatus(aStatus); }

void FbEnsureLockFolder() { EnsureLockFolder(); }

// Lends the raw attachment, after reattaching if it was lost. The connection still owns it, so the
// caller must not release it, nor use it after a close or a loss.
IAttachment* TFbConnectionAccess::Attachment(TSQLConnection& aConnection) {
  aConnection.Reattach();
  aConnection.oImpl->RequireOpen();
  return aConnection.oImpl->Attachment.Get();
}

unsigned TFbConnectionAccess::Dialect(const TSQLConnection& aConnection) { return aConnection.oImpl->Dialect; }

// Unlike ExecuteDirect, this neither reattaches nor gives up a lost attachment; calling
// Attachment() beforehand does the reattaching.
void TFbConnectionAccess::InTransaction(TSQLConnection& aConnection, const std::function<void(ITransaction*)>& aWork) {
  aConnection.oImpl->InTransaction([&](ITransaction* aTransaction) {
    aWork(aTransaction);
    // The inner InTransaction keeps its work's result in a variable, so the lambda must return
    // something.
    return 0;
  });
}
