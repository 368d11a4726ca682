#pragma once

#include "core/Money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace velmora {

class Transaction;

// One value of the current row. NULL reads as 0, the empty text or an invalid date,
// so screens that copy a column into a field need no special case.
class Field {
public:
    Field() = default;
    explicit Field(QVariant v) : v_(std::move(v)) {}

    bool isNull() const { return v_.isNull(); }
    int asInt() const;
    qint64 asInt64() const;
    double asDouble() const;
    Money asMoney() const; // rounded to four decimals, ties to even
    QDate asDate() const;
    // Stored dates and times carry no zone: the fields as stored, in Qt::UTC, never
    // converted through the local zone.
    QDateTime asDateTime() const;
    QString asText() const;
    QByteArray asBytes() const;
    const QVariant& value() const { return v_; }

private:
    QVariant v_;
};

// A statement on one transaction, with ":NAME" parameters always bound as
// parameters (never pasted into the text). A SELECT, a selectable procedure or a
// statement with RETURNING yields rows: after open() the query stands on the first
// row (eof() when there is none) and next() moves on. fetchAll() keeps every row in
// memory, after which first(), last(), prior() and recordCount() work too.
// A fetched row's columns are decoded when first read (large texts and bytes at
// once, while the transaction lives), so a reader pays only for what it reads.
class Query {
public:
    explicit Query(Transaction& tr, const QString& sql = {});
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    void setSql(const QString& sql);
    QString sql() const { return sql_; }
    void prepare();
    bool prepared() const;

    QStringList paramNames() const;
    // A null QVariant binds NULL. Every occurrence of the name gets the value.
    void setParam(const QString& name, const QVariant& value);
    void setParam(const QString& name, Money value);
    void setNull(const QString& name);
    // By position among the distinct names (the order of paramNames()): for a
    // statement run many times, without a look-up of the name each time.
    void setParamAt(int index, const QVariant& value);
    void setParamAt(int index, Money value);
    void clearParams();

    // Statements that return rows.
    void open();
    // Any statement; rows of RETURNING or EXECUTE PROCEDURE become the current row.
    void exec();
    void close();
    bool isOpen() const { return open_; }

    bool eof() const { return eof_; }
    bool next();
    int fetchAll();
    void first();
    void last();
    bool prior();
    int recordCount() const;
    int rowsAffected() const;

    int fieldCount() const;
    QString fieldName(int index) const;
    int fieldIndex(const QString& name) const; // -1 when absent; case-insensitive
    // Where a column's values come from: the table (or view) and its field, both
    // empty for an expression.
    struct Origem {
        QString tabela;
        QString campo;
    };
    Origem origem(int index) const;
    Field field(int index) const;
    Field field(const QString& name) const; // throws DbError for an unknown name
    Field operator[](const QString& name) const { return field(name); }
    // The current row's values moved out, one per column (the row reads as empty
    // until the next move): for a reader that keeps every row it reads.
    std::vector<QVariant> takeRow();

    Transaction& transaction() const { return *tr_; }
    // The engine's plan of the prepared statement (prepares it first), e.g.
    // "PLAN (TBCLIENTE ORDER IX_TBCLIENTE_NOMECLI)"; one line per plan, the
    // statement's own plan last.
    QString plano();

private:
    struct Impl;
    bool fetchOne();
    void bindInput();
    void run(bool wantRows);
    void setCurrentFromBuffer(int index);

    Transaction* tr_;
    QString sql_;
    std::unique_ptr<Impl> d;
    bool open_ = false;
    bool eof_ = true;
    bool buffered_ = false;
    int pos_ = -1;
    mutable int rowsAffected_ = 0;
};

} // namespace velmora
