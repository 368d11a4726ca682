/*
 * Runs one SQL statement inside the caller's Transaction. setSql() maps parameter names to value
 * slots, prepare() describes the input and output, bindInput() writes the values into the input
 * message, and run() executes and fetches the first row. Reading forward, a row stays in outBuf
 * and its columns are decoded on demand, so it must be decoded in full before the next fetch if it
 * is to be kept. fetchAll(), first(), last() and prior() switch to a buffer of decoded rows. The
 * transaction must outlive the reading.
 */
#include "db/Query.h"

#include "db/Database.h"
#include "db/FbApi.h"
#include "db/SqlParams.h"
#include "db/Transaction.h"

#include <QHash>
#include <cmath>
#include <cstring>
#include <ibase.h>

namespace velmora {

namespace {

// The same dialect Database.cpp gives to the databases it creates.
constexpr unsigned kDialect = 1;
constexpr unsigned kCharsetUtf8 = 4;
// Day 0 of Firebird's dates: 18/11/1858 is stored as 1, and earlier days are negative.
const QDate kFirebirdEpoch(1858, 11, 17);

// Used to turn the byte length of a CHAR column into characters: 40 bytes in UTF8 are 10
// characters. Other charsets count one byte per character.
int bytesPerChar(unsigned charset) {
    switch (charset) {
    case 4:
        return 4; // UTF8
    case 3:
        return 3; // UNICODE_FSS
    default:
        return 1;
    }
}

// Takes date and time as they read, with no zone conversion. Firebird counts ten-thousandths of a
// second, hence milliseconds times 10: 00:00:01 becomes 10000. An invalid time is sent as
// midnight.
ISC_TIMESTAMP encodeTimestamp(const QDateTime& dt) {
    ISC_TIMESTAMP ts;
    ts.timestamp_date = static_cast<ISC_DATE>(kFirebirdEpoch.daysTo(dt.date()));
    ts.timestamp_time =
        static_cast<ISC_TIME>(dt.time().isValid() ? dt.time().msecsSinceStartOfDay() * 10 : 0);
    return ts;
}

// Stored dates and times are wall-clock values with no zone: read through the local
// zone, a midnight on a summer-time start day would not exist (and each value would
// cost a look-up of the zone).
QDateTime decodeTimestamp(const ISC_TIMESTAMP& ts) {
    // What lies below a millisecond is cut off: 12345 units read as 1234 ms.
    return QDateTime(kFirebirdEpoch.addDays(ts.timestamp_date),
                     QTime::fromMSecsSinceStartOfDay(static_cast<int>(ts.timestamp_time / 10)), Qt::UTC);
}

double pow10(int n) {
    return std::pow(10.0, n);
}

// What a bound value is sent as.
struct Param {
    enum Kind { Null, Int, Int64, Double, MoneyKind, Text, Bytes, Timestamp, Time, Bool };
    Kind kind = Null;
    QVariant value;
    // The integer inside Money, used with MoneyKind in place of value, so that an amount never
    // passes through a double.
    qint64 moneyRaw = 0;
    // Tells a parameter given as null from one never given; bindInput() refuses the second.
    bool set = false;
};

// Chooses how a value travels by its Qt type, not by the column's. A null or invalid variant
// counts as given and keeps the kind Null.
Param fromVariant(const QVariant& v) {
    Param p;
    p.set = true;
    if (v.isNull() || !v.isValid()) return p;
    p.value = v;
    switch (v.typeId()) {
    case QMetaType::Bool:
        p.kind = Param::Bool;
        break;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        p.kind = Param::Int;
        break;
    // Unsigned 32-bit values go as 64 bits, since 4000000000 does not fit a signed 32-bit field.
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        p.kind = Param::Int64;
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        p.kind = Param::Double;
        break;
    case QMetaType::QDate:
        p.kind = Param::Timestamp;
        // A date travels as a timestamp at midnight. UTC keeps that midnight in existence on days
        // when the local clock skips it.
        p.value = QDateTime(v.toDate(), QTime(0, 0), Qt::UTC);
        break;
    case QMetaType::QDateTime:
        p.kind = Param::Timestamp;
        break;
    case QMetaType::QTime:
        p.kind = Param::Time;
        break;
    case QMetaType::QByteArray:
        p.kind = Param::Bytes;
        break;
    default:
        // Strings arrive here, and so does any type without a case of its own, as the text
        // QVariant makes of it.
        p.kind = Param::Text;
        p.value = v.toString();
        break;
    }
    return p;
}

struct ColumnInfo {
    QString name;
    QString relation; // the column's source, when it is a field of a table or view
    QString field;
    unsigned type = 0;
    int subType = 0;
    int scale = 0;
    unsigned length = 0;
    unsigned charset = 0;
    // Byte positions inside outBuf: the value at offset, its 16-bit null flag at nullOffset.
    unsigned offset = 0;
    unsigned nullOffset = 0;
    double divisor = 1; // 10^-scale, for scaled numbers
};

// The shape of one input field; equal shapes reuse the built metadata.
struct InShape {
    unsigned type = 0;
    unsigned length = 0;
    int scale = 0;
    int subType = 0;
    unsigned charset = 0;
    bool operator==(const InShape&) const = default;
};

} // namespace

// ---------------------------------------------------------------- Field

int Field::asInt() const {
    // Rounds half away from zero: 2.5 reads as 3 and -2.5 as -3. Text holding a number converts
    // too; other text reads as 0.
    return isNull() ? 0 : static_cast<int>(std::llround(v_.toDouble()));
}

qint64 Field::asInt64() const {
    if (isNull()) return 0;
    // Only a double is rounded. Integers are not sent through double, which would lose digits
    // above 2^53.
    if (v_.typeId() == QMetaType::Double) return std::llround(v_.toDouble());
    return v_.toLongLong();
}

double Field::asDouble() const {
    return isNull() ? 0.0 : v_.toDouble();
}

// Whole numbers are scaled as integers and so stay exact. Text that Money cannot parse gives the
// default Money, as null does.
Money Field::asMoney() const {
    if (isNull()) return Money();
    switch (v_.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return Money::fromRaw(v_.toLongLong() * Money::Scale);
    case QMetaType::QString: {
        auto m = Money::parse(v_.toString());
        return m ? *m : Money();
    }
    default:
        return Money(v_.toDouble());
    }
}

QDate Field::asDate() const {
    return isNull() ? QDate() : asDateTime().date();
}

// A value with a time alone is placed on 30/12/1899, so asDate() on a TIME column gives that day.
// Dates without a time become midnight.
QDateTime Field::asDateTime() const {
    if (isNull()) return QDateTime();
    if (v_.typeId() == QMetaType::QDate) return QDateTime(v_.toDate(), QTime(0, 0), Qt::UTC);
    if (v_.typeId() == QMetaType::QTime) return QDateTime(QDate(1899, 12, 30), v_.toTime(), Qt::UTC);
    return v_.toDateTime();
}

QString Field::asText() const {
    if (isNull()) return QString();
    switch (v_.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = v_.toDateTime();
        // A timestamp at exactly midnight is shown as a date alone, so its text does not tell it
        // from a plain date.
        return dt.time() == QTime(0, 0) ? dt.toString("dd/MM/yyyy") : dt.toString("dd/MM/yyyy hh:mm:ss");
    }
    case QMetaType::QDate:
        return v_.toDate().toString("dd/MM/yyyy");
    case QMetaType::QTime:
        return v_.toTime().toString("hh:mm:ss");
    case QMetaType::QByteArray:
        return QString::fromUtf8(v_.toByteArray());
    case QMetaType::Double: {
        // Shortest text that reads back to the same value, with the pt-BR comma.
        QString s = QString::number(v_.toDouble(), 'g', 17);
        const QString shortest = QString::number(v_.toDouble(), 'g', 15);
        // 0.1 survives 15 digits and gives "0,1"; the sum 0.1 + 0.2 does not, and gives
        // "0,30000000000000004".
        if (shortest.toDouble() == v_.toDouble()) s = shortest;
        return s.replace('.', ',');
    }
    default:
        return v_.toString();
    }
}

QByteArray Field::asBytes() const {
    if (isNull()) return QByteArray();
    if (v_.typeId() == QMetaType::QByteArray) return v_.toByteArray();
    // Other types go through QVariant's own text, so a double has a dot here, not the comma of
    // asText().
    return v_.toString().toUtf8();
}

// ---------------------------------------------------------------- Query

struct Query::Impl {
    // Its names list has one entry for each "?" in order, repeated names included.
    ParsedSql parsed;
    // Null means not prepared; prepare() and prepared() go by this.
    Firebird::IStatement* stmt = nullptr;
    unsigned stmtType = 0;
    Firebird::IMessageMetadata* inDescribed = nullptr;
    std::vector<InShape> described; // each input field as the statement describes it
    // The input message as it is really sent, built from inShapes. It may differ from inDescribed,
    // because the value's type decides the field's type, and the engine converts.
    Firebird::IMessageMetadata* inMeta = nullptr;
    std::vector<InShape> inShapes;
    std::vector<unsigned> inOffsets, inNullOffsets;
    std::vector<unsigned char> inBuf;
    // Kept from one execution to the next, so that running a prepared statement
    // again allocates nothing for its shapes.
    std::vector<InShape> shapes;
    std::vector<QByteArray> encoded;
    Firebird::IMessageMetadata* outMeta = nullptr;
    std::vector<unsigned char> outBuf;
    std::vector<ColumnInfo> columns;
    QHash<QString, int> columnIndex;
    // One value per distinct parameter name, in the order of paramNames(); slotAt
    // gives the value of each "?" of the text.
    QHash<QString, int> slotOf;
    std::vector<int> slotAt;
    std::vector<Param> paramValues;
    QHash<QString, Param> otherParams; // names the text does not have (yet)
    // The count of the last execution, asked of the engine only when wanted.
    bool affectedPending = false;
    Firebird::IResultSet* cursor = nullptr;
    // Kept for every fetch of the cursor: a status object per row would cost an
    // allocation and a release each time.
    fb::Status fetchStatus;
    // The current row. While `inMessage` is set the row still lives in outBuf as the
    // engine wrote it and a column is decoded only when it is asked for (most readers
    // want a few columns of each row); `decoded` tells which ones already are.
    std::vector<QVariant> current;
    std::vector<unsigned char> decoded;
    bool inMessage = false;
    std::vector<size_t> blobColumns; // read at fetch time, while the transaction lives
    std::vector<std::vector<QVariant>> rows;
    // An executed statement has already put its one row in outBuf; fetchOne() hands it out once.
    bool singletonPending = false;
    Transaction* tr = nullptr;

    const QVariant& valueAt(size_t i);
    void decodeRow();
    void rowFetched();
    void forgetRow() {
        current.clear();
        inMessage = false;
    }

    // Tries the name as written first, which spares the upper-casing, then in upper case. A name
    // the text lacks is kept in otherParams for a later setSql(). The reference is good until the
    // next setSql().
    Param& param(const QString& name) {
        auto it = slotOf.constFind(name);
        if (it == slotOf.constEnd()) {
            const QString upper = name.toUpper();
            it = slotOf.constFind(upper);
            if (it == slotOf.constEnd()) return otherParams[upper];
        }
        return paramValues[static_cast<size_t>(*it)];
    }

    void releaseMeta(Firebird::IMessageMetadata*& m) {
        if (m) m->release();
        m = nullptr;
    }

    void closeCursor() {
        if (!cursor) return;
        Firebird::IResultSet* c = cursor;
        // Forgotten before the close, so that a failing close is not tried a second time.
        cursor = nullptr;
        try {
            fb::Status st;
            c->close(&st);
        } catch (...) {
            // The server already closed it (its transaction ended).
            c->release();
        }
    }

    // Closes the cursor before freeing its statement. Parameter values are not touched, and with
    // nothing prepared it changes nothing.
    void unprepare() {
        closeCursor();
        releaseMeta(inDescribed);
        releaseMeta(inMeta);
        releaseMeta(outMeta);
        described.clear();
        inShapes.clear();
        columns.clear();
        blobColumns.clear();
        columnIndex.clear();
        if (stmt) {
            try {
                fb::Status st;
                // A successful free also gives up the interface; after a failure it has to be
                // released.
                stmt->free(&st);
            } catch (...) {
                stmt->release();
            }
            stmt = nullptr;
        }
    }
};

Query::Query(Transaction& tr, const QString& sql) : tr_(&tr), d(std::make_unique<Impl>()) {
    d->tr = &tr;
    if (!sql.isEmpty()) setSql(sql);
}

Query::~Query() {
    d->unprepare();
}

void Query::setSql(const QString& sql) {
    // The count of the last statement stays readable.
    try {
        // This must come before unprepare(): the count is asked of the statement, which is freed
        // there. A count that cannot be read becomes 0.
        rowsAffected();
    } catch (const DbError&) {
        rowsAffected_ = 0;
    }
    close();
    d->unprepare();
    sql_ = sql;
    d->parsed = parseNamedParams(sql);
    // Values already given for names the new text has are kept.
    QHash<QString, Param> given = std::move(d->otherParams);
    // Only values really given are carried over; a slot never filled stays without a value, and
    // bindInput() still reports it.
    for (auto it = d->slotOf.cbegin(); it != d->slotOf.cend(); ++it)
        if (d->paramValues[static_cast<size_t>(it.value())].set)
            given.insert(it.key(), d->paramValues[size_t(it.value())]);
    d->otherParams.clear();
    d->slotOf.clear();
    d->paramValues.clear();
    d->slotAt.clear();
    // Repeated names share a slot. A text using X, Y and X again has two values, and slotAt is 0,
    // 1, 0. Values for names absent from the new text are dropped with the local table.
    for (const QString& n : d->parsed.names) {
        auto it = d->slotOf.constFind(n);
        if (it == d->slotOf.constEnd()) {
            it = d->slotOf.insert(n, static_cast<int>(d->paramValues.size()));
            d->paramValues.push_back(given.value(n));
        }
        d->slotAt.push_back(*it);
    }
}

bool Query::prepared() const {
    return d->stmt != nullptr;
}

// The hash has no order of its own, so each name is put at the position of its slot. The result
// matches the indexes setParamAt() takes.
QStringList Query::paramNames() const {
    QStringList out(static_cast<qsizetype>(d->paramValues.size()));
    for (auto it = d->slotOf.cbegin(); it != d->slotOf.cend(); ++it)
        out[it.value()] = it.key();
    return out;
}

// Does nothing when the statement is already prepared, which lets run() call it each time;
// setSql() is what forces a new preparation.
void Query::prepare() {
    if (d->stmt) return;
    if (sql_.trimmed().isEmpty()) throw DbError(QStringLiteral("Comando SQL vazio."));
    fb::guarded([&] {
        fb::Status st;
        const QByteArray text = d->parsed.text.toUtf8();
        // The prefetch flag brings the metadata along with the preparation, so the calls below
        // need no further trips to a server.
        d->stmt = tr_->database().handle()->prepare(&st, tr_->handle(), 0, text.constData(), kDialect,
                                                    Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        d->stmtType = d->stmt->getType(&st);
        d->inDescribed = d->stmt->getInputMetadata(&st);
        const unsigned nIn = d->inDescribed->getCount(&st);
        d->described.resize(nIn);
        // The lowest bit of a type says that the field may be null. It is removed here so types
        // compare equal to the SQL_ constants, and bindInput() sets it again.
        for (unsigned i = 0; i < nIn; ++i)
            d->described[i] = {d->inDescribed->getType(&st, i) & ~1u, d->inDescribed->getLength(&st, i),
                               d->inDescribed->getScale(&st, i), d->inDescribed->getSubType(&st, i),
                               d->inDescribed->getCharSet(&st, i)};
        d->outMeta = d->stmt->getOutputMetadata(&st);
        const unsigned n = d->outMeta->getCount(&st);
        d->columns.resize(n);
        for (unsigned i = 0; i < n; ++i) {
            ColumnInfo& c = d->columns[i];
            const char* alias = d->outMeta->getAlias(&st, i);
            const char* field = d->outMeta->getField(&st, i);
            // The alias wins over the field name, and upper case makes fieldIndex() indifferent to
            // the case asked for.
            c.name = QString::fromUtf8(alias && *alias ? alias : field).toUpper();
            c.relation = QString::fromUtf8(d->outMeta->getRelation(&st, i)).trimmed().toUpper();
            c.field = QString::fromUtf8(field).trimmed().toUpper();
            c.type = d->outMeta->getType(&st, i) & ~1u;
            c.subType = d->outMeta->getSubType(&st, i);
            c.scale = d->outMeta->getScale(&st, i);
            c.length = d->outMeta->getLength(&st, i);
            c.charset = d->outMeta->getCharSet(&st, i);
            c.offset = d->outMeta->getOffset(&st, i);
            c.nullOffset = d->outMeta->getNullOffset(&st, i);
            // A scale of -2 gives 100, so a stored 1234 reads as 12.34.
            c.divisor = c.scale < 0 ? pow10(-c.scale) : 1.0;
            // When two columns share a name, as in a join, the name finds the first; the other is
            // reached by index.
            if (!d->columnIndex.contains(c.name)) d->columnIndex.insert(c.name, static_cast<int>(i));
            if (c.type == SQL_BLOB) d->blobColumns.push_back(i);
        }
        d->outBuf.assign(d->outMeta->getMessageLength(&st), 0);
    });
    // bindInput() pairs names[i] with described[i], so a different count would read the wrong
    // field or past the end.
    if (static_cast<size_t>(d->parsed.names.size()) != d->described.size())
        throw DbError(QStringLiteral("Parâmetros do comando não conferem com o texto SQL."));
}

namespace {

Param fromMoney(Money value) {
    Param p;
    p.set = true;
    p.kind = Param::MoneyKind;
    p.moneyRaw = value.raw();
    return p;
}

} // namespace

void Query::setParam(const QString& name, const QVariant& value) {
    d->param(name) = fromVariant(value);
}

void Query::setParam(const QString& name, Money value) {
    d->param(name) = fromMoney(value);
}

// The index is that of a distinct name, in the order of paramNames(), not the position of a "?".
// With X, Y, X the indexes are 0 and 1, and setting 0 fills both uses of X.
void Query::setParamAt(int index, const QVariant& value) {
    if (index < 0 || index >= static_cast<int>(d->paramValues.size()))
        throw DbError(QStringLiteral("Parâmetro inexistente: %1").arg(index));
    d->paramValues[static_cast<size_t>(index)] = fromVariant(value);
}

void Query::setParamAt(int index, Money value) {
    if (index < 0 || index >= static_cast<int>(d->paramValues.size()))
        throw DbError(QStringLiteral("Parâmetro inexistente: %1").arg(index));
    d->paramValues[static_cast<size_t>(index)] = fromMoney(value);
}

// Null counts as a value given, unlike a parameter left alone.
void Query::setNull(const QString& name) {
    setParam(name, QVariant());
}

// Afterwards every parameter has to be given again before the statement can run. The prepared
// statement itself stays.
void Query::clearParams() {
    for (Param& p : d->paramValues)
        p = Param();
    d->otherParams.clear();
}

namespace {

// Writes one blob and returns its id.
ISC_QUAD writeBlob(Transaction& tr, const QByteArray& bytes, int subType) {
    ISC_QUAD id{};
    fb::Status st;
    Firebird::IBlob* blob = tr.database().handle()->createBlob(&st, tr.handle(), &id, 0, nullptr);
    try {
        qsizetype pos = 0;
        // Segments have a 16-bit length, so the content goes in pieces: 70000 bytes are sent as
        // 32768, 32768 and 4464. Empty content writes no segment and yields an empty blob, not
        // null.
        while (pos < bytes.size()) {
            const unsigned chunk = static_cast<unsigned>(qMin<qsizetype>(32768, bytes.size() - pos));
            blob->putSegment(&st, chunk, bytes.constData() + pos);
            pos += chunk;
        }
        blob->close(&st);
    } catch (...) {
        fb::Status st2;
        try {
            // Cancelling discards the half-written blob and gives up its interface; if that fails
            // too, it is released. The caller gets the first error.
            blob->cancel(&st2);
        } catch (...) {
            blob->release();
        }
        throw;
    }
    (void)subType;
    return id;
}

QByteArray readBlob(Transaction& tr, ISC_QUAD id) {
    fb::Status st;
    Firebird::IBlob* blob = tr.database().handle()->openBlob(&st, tr.handle(), &id, 0, nullptr);
    QByteArray out;
    try {
        char buf[32768];
        for (;;) {
            unsigned got = 0;
            const int rc = blob->getSegment(&st, sizeof buf, buf, &got);
            // RESULT_SEGMENT means that the segment is longer than the buffer and its rest comes
            // with the next call, so these bytes count as well. Another result ends the reading.
            if (rc == Firebird::IStatus::RESULT_OK || rc == Firebird::IStatus::RESULT_SEGMENT)
                out.append(buf, got);
            else
                break;
        }
        blob->close(&st);
    } catch (...) {
        blob->release();
        throw;
    }
    return out;
}

// One column of a row as the engine wrote it into the message.
QVariant decodeValue(const ColumnInfo& col, const unsigned char* buf, Transaction& tr) {
    // The null flag is tested first, because the value's bytes mean nothing when it is -1.
    if (*reinterpret_cast<const short*>(buf + col.nullOffset) == -1) return QVariant();
    const unsigned char* p = buf + col.offset;
    QVariant v;
    switch (col.type) {
    case SQL_VARYING: {
        // A VARYING starts with a two-byte length and its data follows. Charset 1 is raw bytes
        // (OCTETS) and is not decoded as text.
        const auto len = *reinterpret_cast<const unsigned short*>(p);
        v = col.charset == 1 ? QVariant(QByteArray(reinterpret_cast<const char*>(p + 2), len))
                             : QVariant(QString::fromUtf8(reinterpret_cast<const char*>(p + 2), len));
        break;
    }
    case SQL_TEXT: {
        if (col.charset == 1) {
            v = QByteArray(reinterpret_cast<const char*>(p), col.length);
            break;
        }
        QString s = QString::fromUtf8(reinterpret_cast<const char*>(p), col.length);
        // Multi-byte CHAR(n) comes padded to n*4 bytes: keep n characters.
        const int chars = static_cast<int>(col.length) / bytesPerChar(col.charset);
        // CHAR(3) in UTF8 holding "ab" arrives as 12 bytes and is cut to "ab ", three characters:
        // the padding up to the declared width stays. The loop stops at a character that is not a
        // blank.
        while (s.size() > chars && s.endsWith(' '))
            s.chop(1);
        v = s;
        break;
    }
    case SQL_SHORT: {
        const qint16 x = *reinterpret_cast<const qint16*>(p);
        // A scaled number becomes a double, a plain one an int. The Qt type chosen here is what
        // the Field conversions later branch on.
        v = col.scale < 0 ? QVariant(x / col.divisor) : QVariant(int(x));
        break;
    }
    case SQL_LONG: {
        const qint32 x = *reinterpret_cast<const qint32*>(p);
        v = col.scale < 0 ? QVariant(x / col.divisor) : QVariant(int(x));
        break;
    }
    case SQL_INT64: {
        const qint64 x = *reinterpret_cast<const qint64*>(p);
        v = col.scale < 0 ? QVariant(x / col.divisor) : QVariant(x);
        break;
    }
    case SQL_FLOAT:
        v = double(*reinterpret_cast<const float*>(p));
        break;
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        v = *reinterpret_cast<const double*>(p);
        break;
    case SQL_TIMESTAMP:
        v = decodeTimestamp(*reinterpret_cast<const ISC_TIMESTAMP*>(p));
        break;
    case SQL_TYPE_DATE:
        v = kFirebirdEpoch.addDays(*reinterpret_cast<const ISC_DATE*>(p));
        break;
    case SQL_TYPE_TIME:
        v = QTime::fromMSecsSinceStartOfDay(static_cast<int>(*reinterpret_cast<const ISC_TIME*>(p) / 10));
        break;
    case SQL_BOOLEAN:
        v = bool(*p);
        break;
    // The message holds just the blob's id; the content takes further calls within the
    // transaction. Subtype 1 is text, and other subtypes stay bytes.
    case SQL_BLOB: {
        const QByteArray bytes =
            fb::guarded([&] { return readBlob(tr, *reinterpret_cast<const ISC_QUAD*>(p)); });
        v = col.subType == 1 ? QVariant(QString::fromUtf8(bytes)) : QVariant(bytes);
        break;
    }
    default:
        // A type without a case leaves v invalid, so the column reads as null.
        break;
    }
    return v;
}

} // namespace

// Decodes a column at most once per row. When inMessage is false, current already holds the
// finished values and outBuf is not looked at.
const QVariant& Query::Impl::valueAt(size_t i) {
    if (inMessage && !decoded[i]) {
        current[i] = decodeValue(columns[i], outBuf.data(), *tr);
        decoded[i] = 1;
    }
    return current[i];
}

// Needed before a row is stored or moved away, since the next fetch writes over outBuf.
void Query::Impl::decodeRow() {
    if (!inMessage) return;
    for (size_t i = 0; i < columns.size(); ++i)
        valueAt(i);
    inMessage = false;
}

void Query::Impl::rowFetched() {
    // Values of the row before may still be there: the flags, not the values, say
    // what is decoded; a reader that took the last row left an empty vector.
    current.resize(columns.size());
    decoded.assign(columns.size(), 0);
    inMessage = true;
    for (size_t i : blobColumns)
        valueAt(i);
}

// Brings the next row from the pending single row or from the cursor, and returns false when
// neither has one. It leaves pos_ and eof_ to the callers.
bool Query::fetchOne() {
    bool got = false;
    if (d->singletonPending) {
        d->singletonPending = false;
        got = true;
    } else if (d->cursor) {
        try {
            got = d->cursor->fetchNext(&d->fetchStatus, d->outBuf.data()) == Firebird::IStatus::RESULT_OK;
        } catch (const Firebird::FbException& e) {
            throw fb::toDbError(e);
        }
        // Fetching past the end is an error in Firebird: let the cursor go now.
        if (!got) d->closeCursor();
    }
    if (!got) return false;
    d->rowFetched();
    return true;
}

// Works in two passes. The first settles the shape of each field and encodes texts; the second
// writes the values. They cannot be merged, because the offsets are known only once all the shapes
// are.
void Query::bindInput() {
    const auto& names = d->parsed.names;
    const unsigned n = static_cast<unsigned>(names.size());
    if (n == 0) return;
    std::vector<InShape>& shapes = d->shapes;
    std::vector<QByteArray>& encoded = d->encoded;
    shapes.resize(n);
    encoded.resize(n);
    // Goes from the position of a "?" to its value, so a repeated name is written once for each
    // place it appears.
    auto value = [&](unsigned i) -> const Param& {
        return d->paramValues[static_cast<size_t>(d->slotAt[i])];
    };
    for (unsigned i = 0; i < n; ++i) {
        const Param& p = value(i);
        // A forgotten parameter is an error and does not silently become null.
        if (!p.set) throw DbError(QStringLiteral("Parâmetro sem valor: %1").arg(names[i]));
        const InShape& described = d->described[i];
        InShape& s = shapes[i];
        // The column's type decides here, not the value's: the field carries a blob id, and
        // whatever was given is turned into bytes for writeBlob() in the second pass.
        if (described.type == SQL_BLOB) {
            s = {SQL_BLOB, sizeof(ISC_QUAD), 0, described.subType, 0};
            if (p.kind != Param::Null)
                encoded[i] = p.kind == Param::Bytes ? p.value.toByteArray() : p.value.toString().toUtf8();
            continue;
        }
        switch (p.kind) {
        case Param::Null:
            // Null has no type of its own and borrows the described one. If the next value's shape
            // differs from it, the metadata is built again.
            s = described;
            break;
        case Param::Int:
            s = {SQL_LONG, 4, 0, 0, 0};
            break;
        case Param::Int64:
            s = {SQL_INT64, 8, 0, 0, 0};
            break;
        case Param::MoneyKind:
            // Scale -4 tells the engine where the decimal point is: raw 123400 is 12.34.
            s = {SQL_INT64, 8, -4, 0, 0};
            break;
        case Param::Double:
            s = {SQL_DOUBLE, 8, 0, 0, 0};
            break;
        case Param::Timestamp:
            s = {SQL_TIMESTAMP, sizeof(ISC_TIMESTAMP), 0, 0, 0};
            break;
        case Param::Time:
            s = {SQL_TYPE_TIME, sizeof(ISC_TIME), 0, 0, 0};
            break;
        case Param::Bool:
            s = {SQL_BOOLEAN, 1, 0, 0, 0};
            break;
        case Param::Text:
        case Param::Bytes: {
            encoded[i] = p.kind == Param::Bytes ? p.value.toByteArray() : p.value.toString().toUtf8();
            // The limit is in bytes after encoding, so an accented letter counts as two. It also
            // keeps the length within the 16-bit prefix.
            if (encoded[i].size() > 32765)
                throw DbError(QStringLiteral("Texto longo demais para o parâmetro %1.").arg(names[i]));
            // Keep the described width when the text fits, so that the message
            // shape (and its metadata) stays the same from row to row.
            unsigned len = static_cast<unsigned>(qMax<qsizetype>(1, encoded[i].size()));
            // For a UTF8 VARCHAR(30), described as 120 bytes, texts of 5 and 80 bytes both declare
            // 120 and share the metadata. One of 150 declares 150, and the engine judges whether
            // it fits.
            if (described.type == SQL_VARYING || described.type == SQL_TEXT)
                len = qMax(len, described.length);
            s = {SQL_VARYING, len, 0, 0, p.kind == Param::Bytes ? 1u : kCharsetUtf8};
            break;
        }
        }
    }
    // Rows with equal shapes skip this block and reuse the metadata, the offsets and the buffer.
    if (!d->inMeta || shapes != d->inShapes) {
        fb::guarded([&] {
            fb::Status st;
            // This also sets inMeta to null, so if building fails the next call does not take the
            // old metadata for valid.
            d->releaseMeta(d->inMeta);
            Firebird::IMetadataBuilder* b = d->inDescribed->getBuilder(&st);
            try {
                for (unsigned i = 0; i < n; ++i) {
                    // The nullable bit goes back in, so that the engine heeds the null flag
                    // written for the field.
                    b->setType(&st, i, shapes[i].type | 1u);
                    b->setLength(&st, i, shapes[i].length);
                    b->setScale(&st, i, shapes[i].scale);
                    b->setSubType(&st, i, shapes[i].subType);
                    if (shapes[i].type == SQL_VARYING || shapes[i].type == SQL_TEXT)
                        b->setCharSet(&st, i, shapes[i].charset);
                }
                d->inMeta = b->getMetadata(&st);
            } catch (...) {
                b->release();
                throw;
            }
            b->release();
            d->inShapes = shapes;
            d->inOffsets.resize(n);
            d->inNullOffsets.resize(n);
            for (unsigned i = 0; i < n; ++i) {
                // The engine aligns the fields, so their positions are asked for and not added up
                // from the lengths.
                d->inOffsets[i] = d->inMeta->getOffset(&st, i);
                d->inNullOffsets[i] = d->inMeta->getNullOffset(&st, i);
            }
            d->inBuf.assign(d->inMeta->getMessageLength(&st), 0);
        });
    }
    unsigned char* buf = d->inBuf.data();
    for (unsigned i = 0; i < n; ++i) {
        const Param& p = value(i);
        unsigned char* at = buf + d->inOffsets[i];
        short* nul = reinterpret_cast<short*>(buf + d->inNullOffsets[i]);
        // The value's bytes stay as an earlier execution left them; the flag of -1 makes the
        // engine disregard them.
        if (p.kind == Param::Null) {
            *nul = -1;
            continue;
        }
        *nul = 0;
        if (shapes[i].type == SQL_BLOB) {
            // The blob is created in the same transaction as the statement, before it runs, and
            // just its id goes into the message.
            const ISC_QUAD id = fb::guarded([&] { return writeBlob(*tr_, encoded[i], shapes[i].subType); });
            std::memcpy(at, &id, sizeof id);
            continue;
        }
        switch (p.kind) {
        case Param::Int:
            *reinterpret_cast<qint32*>(at) = p.value.toInt();
            break;
        case Param::Int64:
            *reinterpret_cast<qint64*>(at) = p.value.toLongLong();
            break;
        case Param::MoneyKind:
            *reinterpret_cast<qint64*>(at) = p.moneyRaw;
            break;
        case Param::Double:
            *reinterpret_cast<double*>(at) = p.value.toDouble();
            break;
        case Param::Timestamp: {
            const ISC_TIMESTAMP ts = encodeTimestamp(p.value.toDateTime());
            std::memcpy(at, &ts, sizeof ts);
            break;
        }
        case Param::Time:
            *reinterpret_cast<ISC_TIME*>(at) =
                static_cast<ISC_TIME>(p.value.toTime().msecsSinceStartOfDay() * 10);
            break;
        case Param::Bool:
            *at = p.value.toBool() ? 1 : 0;
            break;
        case Param::Text:
        case Param::Bytes: {
            const QByteArray& e = encoded[i];
            *reinterpret_cast<unsigned short*>(at) = static_cast<unsigned short>(e.size());
            // The text follows its two-byte length without a terminating null. The field was
            // declared at least this long in the first pass.
            std::memcpy(at + 2, e.constData(), static_cast<size_t>(e.size()));
            break;
        }
        case Param::Null:
            break;
        }
    }
}

// Asks the engine once per execution and keeps the answer. The flag is cleared before the call, so
// a failed question is not repeated.
int Query::rowsAffected() const {
    if (d->affectedPending && d->stmt) {
        d->affectedPending = false;
        rowsAffected_ = fb::guarded([&] {
            fb::Status st;
            return static_cast<int>(d->stmt->getAffectedRecords(&st));
        });
    }
    return rowsAffected_;
}

// The order matters: the old cursor is closed before the statement is used again, prepare() must
// have described the fields before bindInput() can shape them, and both come before the execution.
// A statement already prepared goes straight to the binding.
void Query::run(bool wantRows) {
    d->affectedPending = false;
    close();
    prepare();
    bindInput();
    const bool hasInput = !d->parsed.names.isEmpty();
    const bool hasOutput = !d->columns.empty();
    const bool isSelect =
        d->stmtType == isc_info_sql_stmt_select || d->stmtType == isc_info_sql_stmt_select_for_upd;
    // Known only after prepare(), and tested before the execution, so open() on a plain UPDATE
    // fails without updating anything.
    if (wantRows && !hasOutput) throw DbError(QStringLiteral("O comando não retorna registros."));
    fb::guarded([&] {
        fb::Status st;
        Firebird::ITransaction* tra = tr_->handle();
        if (isSelect) {
            d->cursor = d->stmt->openCursor(&st, tra, hasInput ? d->inMeta : nullptr,
                                            hasInput ? d->inBuf.data() : nullptr, d->outMeta, 0);
            rowsAffected_ = 0;
        } else {
            d->stmt->execute(&st, tra, hasInput ? d->inMeta : nullptr, hasInput ? d->inBuf.data() : nullptr,
                             hasOutput ? d->outMeta : nullptr, hasOutput ? d->outBuf.data() : nullptr);
            // Asked of the engine only when a caller wants it: a script of many
            // statements never does.
            rowsAffected_ = 0;
            d->affectedPending = true;
            d->singletonPending = hasOutput;
        }
    });
    // Without output columns the query stays closed, as close() left it.
    if (!hasOutput) return;
    open_ = true;
    buffered_ = false;
    d->rows.clear();
    pos_ = -1;
    // The first row is fetched at once, so after open() the query already stands on row 0, or at
    // the end when the result is empty.
    eof_ = !fetchOne();
    if (!eof_) pos_ = 0;
    if (!isSelect) {
        // RETURNING and EXECUTE PROCEDURE give one row; nothing more to fetch.
        d->decodeRow();
        // Putting the row in the buffer lets first(), prior() and recordCount() treat it like any
        // buffered result.
        d->rows.push_back(d->current);
        buffered_ = true;
        eof_ = false;
    }
}

void Query::open() {
    run(true);
}

// Accepts statements with or without rows; one that returns rows is left open on the first, as
// with open().
void Query::exec() {
    run(false);
}

// Ends the reading but keeps the statement prepared and the parameter values, so the next run()
// can start at the binding.
void Query::close() {
    d->closeCursor();
    d->singletonPending = false;
    d->forgetRow();
    d->rows.clear();
    open_ = false;
    eof_ = true;
    buffered_ = false;
    pos_ = -1;
}

// Since run() already stands on the first row, the first call moves to the second. A loop reads
// the current row before calling it.
bool Query::next() {
    if (!open_ || eof_) return false;
    if (buffered_) {
        if (pos_ + 1 < static_cast<int>(d->rows.size())) {
            setCurrentFromBuffer(++pos_);
            return true;
        }
        if (d->cursor && fetchOne()) {
            d->decodeRow();
            d->rows.push_back(d->current);
            ++pos_;
            return true;
        }
        eof_ = true;
        return false;
    }
    if (fetchOne()) {
        ++pos_;
        return true;
    }
    eof_ = true;
    // The last row is forgotten at the end, so it cannot be read as if it were current.
    d->forgetRow();
    return false;
}

// Gathers the remaining rows, returns how many the buffer holds and keeps the query on the row it
// was on. At the end of an unbuffered reading the buffer is empty and the result is 0.
int Query::fetchAll() {
    if (!open_) return 0;
    if (!buffered_) {
        // Keep the current row, then everything after it.
        d->rows.clear();
        if (!eof_) {
            d->decodeRow();
            d->rows.push_back(std::move(d->current));
        }
        buffered_ = true;
        while (d->cursor && fetchOne()) {
            // Each row is decoded before the next fetch overwrites the message, then moved out;
            // rowFetched() gives current its size again.
            d->decodeRow();
            d->rows.push_back(std::move(d->current));
        }
        d->closeCursor();
        // Rows before the current one were already read past; the buffer starts here.
        pos_ = d->rows.empty() ? -1 : 0;
    } else {
        // The current row is already in the buffer.
        while (d->cursor && fetchOne()) {
            d->decodeRow();
            d->rows.push_back(std::move(d->current));
        }
        d->closeCursor();
    }
    d->forgetRow();
    // The current row was moved into the buffer or replaced by later fetches, so it is copied back
    // from its position.
    if (!d->rows.empty() && pos_ >= 0) setCurrentFromBuffer(pos_);
    return static_cast<int>(d->rows.size());
}

// Moves the values out without a copy. Until the next move field() then gives null fields; a
// buffered row remains in the buffer, because current is a copy of it. At the end the result is
// empty.
std::vector<QVariant> Query::takeRow() {
    if (eof_) return {};
    d->decodeRow();
    std::vector<QVariant> row = std::move(d->current);
    d->forgetRow();
    return row;
}

void Query::setCurrentFromBuffer(int index) {
    d->current = d->rows[static_cast<size_t>(index)];
    // The values come from the buffer now; with the flag still set, valueAt() could decode over
    // them from outBuf.
    d->inMessage = false;
}

// Goes to the start of the buffer, which is the row that was current when buffering began. If
// next() had already moved to the third row, that row is the first.
void Query::first() {
    fetchAll();
    if (d->rows.empty()) {
        eof_ = true;
        return;
    }
    pos_ = 0;
    eof_ = false;
    setCurrentFromBuffer(0);
}

void Query::last() {
    fetchAll();
    if (d->rows.empty()) {
        eof_ = true;
        return;
    }
    pos_ = static_cast<int>(d->rows.size()) - 1;
    eof_ = false;
    setCurrentFromBuffer(pos_);
}

// On the first buffered row, or with none, it returns false and does not move.
bool Query::prior() {
    fetchAll();
    if (pos_ <= 0) return false;
    setCurrentFromBuffer(--pos_);
    eof_ = false;
    return true;
}

int Query::recordCount() const {
    // Before buffering this is the number of rows reached so far: on the third row it is 3, and at
    // the end 0. For the full count, fetchAll() comes first.
    return buffered_ ? static_cast<int>(d->rows.size()) : (eof_ ? 0 : pos_ + 1);
}

int Query::fieldCount() const {
    return static_cast<int>(d->columns.size());
}

QString Query::fieldName(int index) const {
    return d->columns.at(static_cast<size_t>(index)).name;
}

// Both names are empty for a computed column, which has no source table.
Query::Origem Query::origem(int index) const {
    const ColumnInfo& c = d->columns.at(static_cast<size_t>(index));
    if (c.relation.isEmpty()) return {};
    return {c.relation, c.field};
}

// Prepares but does not execute, so the plan can be read before any parameter has a value.
QString Query::plano() {
    prepare();
    QString plano;
    fb::guarded([&] {
        fb::Status st;
        const char* texto = d->stmt->getPlan(&st, false);
        plano = QString::fromUtf8(texto ? texto : "").trimmed();
    });
    return plano;
}

int Query::fieldIndex(const QString& name) const {
    return d->columnIndex.value(name.toUpper(), -1);
}

Field Query::field(int index) const {
    if (index < 0 || index >= fieldCount())
        throw DbError(QStringLiteral("Coluna inexistente: %1").arg(index));
    // An index out of range is an error, but having no current row is not: it gives a null field,
    // which reads as 0 or empty text.
    if (eof_ || d->current.empty()) return Field();
    return Field(d->valueAt(static_cast<size_t>(index)));
}

Field Query::field(const QString& name) const {
    const int i = fieldIndex(name);
    // A misspelt column name throws here and cannot pass for a null value.
    if (i < 0) throw DbError(QStringLiteral("Coluna inexistente: %1").arg(name));
    return field(i);
}

} // namespace velmora
