/*
 * Serves a query's rows to Qt views in batches, and can jump into an ordered list at a text floor
 * without reading the rows before it. fonte_ is the cursor being read and rows_ what it has given
 * so far; query_ is the caller's and must outlive its use here. salta() swaps cursor and rows for
 * those of a second statement and sets the old ones aside; volta() brings them back, while
 * juntaInicio() puts the missing start above the jumped rows. A non-null piso_ means a jump is on
 * show. setQuery() comes before captions and formatters, as it replaces both.
 */
#include "db/RowsModel.h"

#include "core/Auxiliar.h"
#include "db/DbError.h"
#include "db/Query.h"

#include <QDateTime>
#include <QRegularExpression>
#include <algorithm>
#include <iterator>

namespace velmora {

RowsModel::RowsModel(QObject* parent) : QAbstractTableModel(parent) {}

RowsModel::~RowsModel() = default;

void RowsModel::clear() {
    beginResetModel();
    esqueceSalto();
    query_ = nullptr;
    fonte_ = nullptr;
    names_.clear();
    headers_.clear();
    formatters_.clear();
    mascaras_.clear();
    rows_.clear();
    // With more_ false, a later fetchMore() or fetchAll() returns before it would touch the null
    // fonte_.
    more_ = false;
    endResetModel();
}

// Takes a query that is already open for rows to appear; one not open still gives the columns its
// fieldCount() reports. Captions start as the field names, and formatters and masks get one entry
// per column, because data() indexes them unchecked.
void RowsModel::setQuery(Query* query) {
    beginResetModel();
    esqueceSalto();
    query_ = query;
    fonte_ = query;
    names_.clear();
    rows_.clear();
    if (query_) {
        for (int i = 0; i < query_->fieldCount(); ++i)
            names_ << query_->fieldName(i);
    }
    headers_ = names_;
    formatters_.assign(static_cast<size_t>(names_.size()), Formatter());
    mascaras_.clear();
    for (const QString& n : names_)
        mascaras_.push_back(mascaraDoNome(n));
    more_ = query_ && query_->isOpen() && !query_->eof();
    endResetModel();
    // The first batch waits until the reset has ended, since it announces its own row insertion
    // and the two must not nest.
    if (more_) fetchMore({});
}

void RowsModel::setHeader(int column, const QString& caption) {
    if (column < 0 || column >= headers_.size()) return;
    headers_[column] = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void RowsModel::setFormatter(int column, Formatter formatter) {
    if (column < 0 || column >= static_cast<int>(formatters_.size())) return;
    formatters_[static_cast<size_t>(column)] = std::move(formatter);
    // An empty model has no last row to name: rowCount() - 1 would be -1, an invalid index.
    if (!rows_.empty()) emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

// Only the asked name is turned to upper case, so a column whose own name has lower-case letters
// is not found. The -1 for an absent name is refused by value(), which then gives an invalid
// QVariant.
int RowsModel::columnOf(const QString& fieldName) const {
    return static_cast<int>(names_.indexOf(fieldName.toUpper()));
}

std::vector<QVariant> RowsModel::readCurrent() const {
    // The query moves on to the next row right after: its values are taken, not copied.
    std::vector<QVariant> row = fonte_->takeRow();
    // Keeps every row as wide as names_, which lets data() and value() index a column without
    // checking the row's own size.
    row.resize(static_cast<size_t>(names_.size()));
    return row;
}

bool RowsModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && more_;
}

void RowsModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid()) return;
    leLote(batch_);
}

// Reads up to linhas rows from fonte_ into a side list first, because beginInsertRows() needs the
// exact range before rows_ changes. The last index is inclusive: with 200 rows held and 50 read,
// the range is 200 to 249.
void RowsModel::leLote(int linhas) {
    if (!more_) return;
    std::vector<std::vector<QVariant>> batch;
    batch.reserve(static_cast<size_t>(linhas));
    while (static_cast<int>(batch.size()) < linhas && !fonte_->eof()) {
        batch.push_back(readCurrent());
        fonte_->next();
    }
    more_ = !fonte_->eof();
    if (batch.empty()) return;
    const int first = static_cast<int>(rows_.size());
    beginInsertRows({}, first, first + static_cast<int>(batch.size()) - 1);
    std::move(batch.begin(), batch.end(), std::back_inserter(rows_));
    endInsertRows();
}

// Reads what is left of the current cursor and inserts it in one step. During a jump that cursor
// is the jump's, so the count returned leaves out the rows before the floor.
int RowsModel::fetchAll() {
    if (more_) {
        std::vector<std::vector<QVariant>> rest;
        while (!fonte_->eof()) {
            rest.push_back(readCurrent());
            fonte_->next();
        }
        more_ = false;
        if (!rest.empty()) {
            const int first = static_cast<int>(rows_.size());
            beginInsertRows({}, first, first + static_cast<int>(rest.size()) - 1);
            std::move(rest.begin(), rest.end(), std::back_inserter(rows_));
            endInsertRows();
        }
    }
    return static_cast<int>(rows_.size());
}

namespace {

constexpr int kLoteDoSalto = 100;

// The statement's own plan: the last line (plans of subqueries come first).
QString planoPrincipal(const QString& plano) {
    const QStringList linhas = plano.split('\n', Qt::SkipEmptyParts);
    return linhas.isEmpty() ? QString() : linhas.last().trimmed();
}

// The index whose walk gives the plan's order; empty when the plan sorts or walks none.
QString indiceDaOrdem(const QString& plano) {
    // An underscore counts as a word character for \b, so an index named IX_SORT_A does not pass
    // for a sort step.
    static const QRegularExpression ordena(QStringLiteral(R"(\bSORT\b)"));
    static const QRegularExpression anda(QStringLiteral(R"(\bORDER\s+([A-Z0-9_$]+))"));
    const QString principal = planoPrincipal(plano);
    if (principal.contains(ordena)) return {};
    // "PLAN (TBCLIENTE ORDER IX_TBCLIENTE_NOMECLI)" gives IX_TBCLIENTE_NOMECLI. With several walks
    // in the line, the first one counts.
    const QRegularExpressionMatch m = anda.match(principal);
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace

// Wraps the caller's statement as a derived table, so a closing semicolon has to go first. The
// full form selects every column, keeping the positions of names_; the short one fetches a single
// value. The three texts go in through one arg() call, which does not scan inserted text again: a
// '%1' inside the caller's SQL stays as it is.
std::unique_ptr<Query> RowsModel::novoSalto(int column, bool soOPrimeiro) const {
    QString sql = query_->sql().trimmed();
    while (sql.endsWith(';'))
        sql.chop(1);
    const QString& nome = names_[column];
    return std::make_unique<Query>(query_->transaction(),
                                   QStringLiteral("SELECT %1 FROM (%2) PESQ_V WHERE PESQ_V.%3 >= :PISO")
                                       .arg(soOPrimeiro ? QStringLiteral("FIRST 1 PESQ_V.") + nome : QStringLiteral("*"),
                                            sql, nome));
}

// Looks up the column's first value at or above piso without touching the rows on show or their
// cursor. The result is invalid when the column cannot jump or nothing reaches the floor. The
// probe stays prepared for the next call on the same column.
QVariant RowsModel::primeiroDesde(int column, const QString& piso) {
    if (!saltaPorIndice(column)) return {};
    if (!sonda_ || colunaSonda_ != column) {
        sonda_ = novoSalto(column, true);
        colunaSonda_ = column;
    }
    sonda_->close();
    sonda_->setParam(QStringLiteral("PISO"), piso);
    sonda_->open();
    const QVariant v = sonda_->eof() ? QVariant() : sonda_->field(0).value();
    sonda_->close();
    return v;
}

bool RowsModel::confereIndice(int column) const {
    static const QRegularExpression simples(QStringLiteral("^[A-Z][A-Z0-9_$]*$"));
    // The name is pasted unquoted into the jump's SQL, so it must be a plain upper-case
    // identifier. A statement with parameters is refused because novoSalto() copies the text but
    // not the bound values.
    if (!simples.match(names_[column]).hasMatch() || !query_->paramNames().isEmpty()) return false;
    const Query::Origem origem = query_->origem(column);
    if (origem.tabela.isEmpty()) return false;
    const QString indice = indiceDaOrdem(query_->plano());
    if (indice.isEmpty()) return false;
    // An ascending index of fields whose first field is the column's, over texts that
    // compare by code point: NONE, OCTETS, ASCII or UTF8 under their own collation.
    Query seg(query_->transaction(),
              QStringLiteral(
                  "SELECT TRIM(I.RDB$RELATION_NAME), TRIM(S.RDB$FIELD_NAME), F.RDB$CHARACTER_SET_ID, "
                  "COALESCE(RF.RDB$COLLATION_ID, F.RDB$COLLATION_ID, 0) "
                  "FROM RDB$INDICES I "
                  "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME AND S.RDB$FIELD_POSITION = 0 "
                  "JOIN RDB$RELATION_FIELDS RF ON RF.RDB$RELATION_NAME = I.RDB$RELATION_NAME "
                  "AND RF.RDB$FIELD_NAME = S.RDB$FIELD_NAME "
                  "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                  "WHERE I.RDB$INDEX_NAME = :INDICE AND COALESCE(I.RDB$INDEX_TYPE, 0) = 0 "
                  "AND I.RDB$EXPRESSION_BLR IS NULL"));
    seg.setParam(QStringLiteral("INDICE"), indice);
    seg.open();
    // No row comes back for a descending or computed index. The index must also lead with this
    // very column of this very table, or its order would not be the column's.
    if (seg.eof() || seg.field(0).asText() != origem.tabela || seg.field(1).asText() != origem.campo)
        return false;
    const int charset = seg.field(2).asInt();
    if (seg.field(3).asInt() != 0 || !(charset == 0 || charset == 1 || charset == 2 || charset == 4))
        return false;
    // The jump's statement must walk the same index from its floor, sorting nothing.
    return indiceDaOrdem(novoSalto(column)->plano()) == indice;
}

// The answer costs catalogue reads and prepared plans, so it is kept for each column, refusals
// included, until esqueceSalto() clears it on a new query.
bool RowsModel::saltaPorIndice(int column) {
    if (!query_ || column < 0 || column >= names_.size()) return false;
    const auto sabido = porIndice_.constFind(column);
    if (sabido != porIndice_.cend()) return *sabido;
    bool pode = false;
    try {
        pode = confereIndice(column);
    } catch (const DbError&) {
        pode = false; // a text the engine cannot wrap is read from the first row
    }
    porIndice_.insert(column, pode);
    return pode;
}

// Shows the rows from piso on, or returns false and changes nothing when the column cannot jump.
// piso must not be a null QString, as null stands for "no jump".
bool RowsModel::salta(int column, const QString& piso) {
    if (!saltaPorIndice(column)) return false;
    // A jump on another column first returns to the start: fonte_ still points into salto_, which
    // is about to be replaced.
    if (!piso_.isNull() && colunaSalto_ != column) volta();
    if (!salto_ || colunaSalto_ != column) {
        salto_ = novoSalto(column);
        colunaSalto_ = column;
    }
    // The rows on show stay as they are until the new ones are there.
    salto_->close();
    salto_->setParam(QStringLiteral("PISO"), piso);
    salto_->open();
    beginResetModel();
    // Only the first jump sets the start aside. On a second jump in a row, rows_ holds the earlier
    // jump's rows, and saving them would lose the real start.
    if (piso_.isNull()) {
        inicio_ = std::move(rows_);
        maisInicio_ = more_;
        fonteInicio_ = fonte_;
    }
    rows_.clear();
    fonte_ = salto_.get();
    piso_ = piso;
    more_ = !salto_->eof();
    endResetModel();
    // A grid's worth at once: the view asks for more as it scrolls.
    leLote(std::min(batch_, kLoteDoSalto));
    return true;
}

// Puts the saved rows back with their own cursor and more_, so reading resumes where it paused and
// nothing is fetched twice. salto_ is closed but kept prepared for another jump on the same
// column.
void RowsModel::volta() {
    if (piso_.isNull()) return;
    beginResetModel();
    rows_ = std::move(inicio_);
    inicio_.clear();
    more_ = maisInicio_;
    fonte_ = fonteInicio_;
    piso_ = QString();
    salto_->close();
    endResetModel();
}

// Completes the list above a jump and ends the jump, leaving its rows in place. With floor "MA"
// and saved rows ANA, BIA, MARIO, the cut falls at MARIO, two rows go on top and 2 is returned:
// how far the rows already shown have moved down.
int RowsModel::juntaInicio() {
    if (piso_.isNull()) return 0;
    std::vector<std::vector<QVariant>> antes = std::move(inicio_);
    inicio_.clear();
    const auto coluna = static_cast<size_t>(colunaSalto_);
    const auto noSalto = [&](const std::vector<QVariant>& linha) {
        const QVariant& v = linha[coluna];
        // The jump's WHERE leaves NULLs out, so a NULL here counts as before the floor; otherwise
        // its row would appear in neither part.
        return !v.isNull() && comparaNoBanco(v.toString(), piso_) >= 0;
    };
    const auto corte = std::find_if(antes.begin(), antes.end(), noSalto);
    if (corte != antes.end()) {
        antes.erase(corte, antes.end());
    } else if (maisInicio_) {
        // The saved rows ended short of the floor, so their cursor reads on up to it. The row that
        // reaches the floor is dropped, since the jump already shows it.
        for (Query* q = fonteInicio_; !q->eof(); q->next()) {
            std::vector<QVariant> linha = q->takeRow();
            linha.resize(static_cast<size_t>(names_.size()));
            if (noSalto(linha)) break;
            antes.push_back(std::move(linha));
        }
    }
    // The jump's cursor goes on with the rest; a later jump prepares a statement of its own.
    inicioProprio_ = std::move(salto_);
    // fonte_ needs no change: moving the unique_ptr leaves the Query at the same address. The old
    // start cursor may have just been destroyed by that move, so its pointer is cleared.
    fonteInicio_ = nullptr;
    piso_ = QString();
    const int n = static_cast<int>(antes.size());
    if (n > 0) {
        beginInsertRows({}, 0, n - 1);
        rows_.insert(rows_.begin(), std::make_move_iterator(antes.begin()), std::make_move_iterator(antes.end()));
        endInsertRows();
    }
    return n;
}

void RowsModel::esqueceSalto() {
    // The rows' own cursors go before the caller's query may.
    inicio_.clear();
    piso_ = QString();
    salto_.reset();
    sonda_.reset();
    colunaSonda_ = -1;
    inicioProprio_.reset();
    fonteInicio_ = nullptr;
    colunaSalto_ = -1;
    porIndice_.clear();
}

// Compares as the accepted indexes do, with the shorter text padded by blanks: "ANA" equals "ANA
// ", and "ANA" comes before "ANA B" because a blank is below 'B'. Bytes are compared unsigned, or
// the lead byte of an accented letter could turn negative and fall before 'A'.
int RowsModel::comparaNoBanco(const QString& a, const QString& b) {
    // UTF-8 bytes are in code point order.
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    const qsizetype n = std::max(x.size(), y.size());
    for (qsizetype i = 0; i < n; ++i) {
        const auto cx = static_cast<uchar>(i < x.size() ? x[i] : ' ');
        const auto cy = static_cast<uchar>(i < y.size() ? y[i] : ' ');
        if (cx != cy) return cx < cy ? -1 : 1;
    }
    return 0;
}

QVariant RowsModel::value(int row, int column) const {
    if (row < 0 || row >= static_cast<int>(rows_.size()) || column < 0 || column >= names_.size()) return {};
    return rows_[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

QVariant RowsModel::value(int row, const QString& fieldName) const {
    return value(row, columnOf(fieldName));
}

int RowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int RowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : names_.size();
}

// Goes by the start of the name alone, in any case: CPFCLI gets the document mask and FONE2 the
// phone mask.
RowsModel::Mascara RowsModel::mascaraDoNome(const QString& nome) {
    const QString n = nome.toUpper();
    if (n.startsWith(QLatin1String("CNPJ")) || n.startsWith(QLatin1String("CPF"))) return Mascara::Documento;
    if (n.startsWith(QLatin1String("FONE")) || n.startsWith(QLatin1String("FAX")) ||
        n.startsWith(QLatin1String("CELULAR")))
        return Mascara::Fone;
    return Mascara::Nenhuma;
}

namespace {

// Judges by the stored type and not the content, so digits held as text align left.
bool numerico(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

} // namespace

QVariant RowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const size_t coluna = static_cast<size_t>(index.column());
    const QVariant& v = rows_[static_cast<size_t>(index.row())][coluna];
    if (role == Qt::EditRole) return v;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(
            Qt::Alignment((numerico(v) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    if (role != Qt::DisplayRole) return {};
    // A column's formatter takes precedence over the mask and gets the raw value, NULL included.
    // Without one, NULL shows as empty text through Field.
    if (const auto& f = formatters_[coluna]) return f(v);
    const QString texto = Field(v).asText();
    switch (mascaras_[coluna]) {
    case Mascara::Documento:
        return FormataDocumento(texto.trimmed());
    case Mascara::Fone:
        return FormataFone(texto.trimmed());
    case Mascara::Nenhuma:
        break;
    }
    return texto;
}

QVariant RowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return section < headers_.size() ? headers_[section] : QVariant();
    // Row numbers start at 1 and count the rows held, so during a jump the first row shown is
    // again 1.
    return section + 1;
}

} // namespace velmora
