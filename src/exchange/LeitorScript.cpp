/*
 * Turns the bytes of an exchange script, or one line of text, into ComandoScript values without
 * running them. The bytes are split into lines and the end mark is checked; then each statement
 * line passes a character check, loses its double quotes and goes to a parser that builds a
 * normalised SQL text while it collects the values. One Contexto serves a whole reading and
 * carries the allowed tables, the known SQL texts and the scratch buffers from line to line. A
 * fault throws ErroScript, so the caller gets the full list or nothing.
 */
#include "exchange/LeitorScript.h"

#include "core/Cp1252.h"
#include "core/Money.h"

#include <QFile>

#include <charconv>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

namespace velmora {

// what() carries the message as UTF-8, while mensagem_ keeps the QString, so it need not be
// decoded again.
ErroScript::ErroScript(const QString& mensagem, int linha)
    : std::runtime_error(mensagem.toStdString()), mensagem_(mensagem), linha_(linha) {}

namespace {

constexpr std::string_view kFimArquivo("End Of File");

// The file's lines are read as bytes (cp1252) and a line given as text as UTF-16:
// the grammar is ASCII, only literals and messages need the characters.
QString decodifica(std::string_view s) {
    return Cp1252::decode(QByteArrayView(s.data(), qsizetype(s.size())));
}
QString decodifica(std::u16string_view s) {
    // The constructor copies the characters, so the result does not depend on the line staying
    // alive.
    return QString(reinterpret_cast<const QChar*>(s.data()), qsizetype(s.size()));
}

// The cast narrows a UTF-16 unit, so this is only for names the tokenizer has limited to ASCII;
// otherwise U+0141 would turn into 'A'.
template <typename Car> char maiuscula(Car c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : char(c);
}

// Only n is folded, so p must be given in upper case.
template <typename Car> bool mesmaPalavra(std::basic_string_view<Car> n, std::string_view p) {
    if (n.size() != p.size()) return false;
    for (size_t i = 0; i < p.size(); ++i)
        if (maiuscula(n[i]) != p[i]) return false;
    return true;
}

bool ascii(const QString& s) {
    for (QChar c : s)
        if (c.unicode() >= 0x80) return false;
    return true;
}

// What one reading keeps from line to line: the allowed tables, and the SQL text of
// every statement form met, so that lines of one form share one text (and the
// executor one prepared statement).
struct Contexto {
    explicit Contexto(const QStringList& permitidas) : tabelas(permitidas) {
        // A name that is not ASCII still takes a place, as an empty string, so that one index
        // means the same table in both lists.
        for (const QString& t : permitidas)
            tabelasAscii.push_back(ascii(t) ? t.toUpper().toStdString() : std::string());
    }

    struct Forma {
        QString sql;
        QString tabela;
    };

    // A reference: the caller's list must outlive this object.
    const QStringList& tabelas;
    std::vector<std::string> tabelasAscii; // upper case; empty for a name that is not plain ASCII
    // Keyed by the finished SQL text. "delete from t where a=1" and "DELETE FROM T WHERE A = 2"
    // both give "DELETE FROM T WHERE A=:P1" and so share one entry.
    std::unordered_map<std::string, Forma> formas;
    std::string sql; // the statement being read, with :P1, :P2... in place of the values
    // The line without its double quotes. The parser works on a view of this buffer, so it must
    // not change until that line is done.
    std::string semAspas;
    std::u16string semAspas16;

    // The unused argument only selects the buffer for the character type of the calling template.
    std::basic_string<char>& buffer(char) { return semAspas; }
    std::basic_string<char16_t>& buffer(char16_t) { return semAspas16; }
};

// Parses one line of bytes or of UTF-16 units. Tokens are read once and never put back, and the
// position is not reset, so an object serves for a single comando() call. It holds a view, so the
// line must outlive it.
template <typename Car> class Analisador {
public:
    using Vista = std::basic_string_view<Car>;

    Analisador(Vista linha, int numero, Contexto& ctx) : s_(linha), numero_(numero), ctx_(ctx) {}

    // Reads the statement and writes its SQL text in the same pass. "UPDATE t SET a=1, b='x' WHERE
    // c=2" gives "UPDATE T SET A=:P1, B=:P2 WHERE C=:P3" with the values 1, x and 2.
    ComandoScript comando() {
        ComandoScript c;
        c.linha = numero_;
        std::string& sql = ctx_.sql;
        sql.clear();
        const Token t = proximo();
        if (palavra(t, "INSERT")) {
            exigePalavra("INTO");
            c.tipo = ComandoScript::Insere;
            sql += "INSERT INTO ";
            tabela();
            exigeSimbolo('(');
            sql += " (";
            qsizetype colunas = 0;
            do {
                if (colunas++) sql += ", ";
                nome();
            } while (simboloOu(',', ')'));
            exigePalavra("VALUES");
            exigeSimbolo('(');
            sql += ") VALUES (";
            c.valores.reserve(colunas);
            do {
                if (!c.valores.isEmpty()) sql += ", ";
                valor(c);
            } while (simboloOu(',', ')'));
            // "(a, b) VALUES (1)" is refused here, with two columns against one value.
            if (c.valores.size() != colunas)
                recusa(QStringLiteral("número de valores diferente do de colunas"));
            sql += ')';
        } else if (palavra(t, "DELETE")) {
            exigePalavra("FROM");
            sql += "DELETE FROM ";
            tabela();
            // A delete of the whole table unless WHERE follows. Any other word after the table is
            // refused, not ignored: dropping a misspelt condition would empty the table.
            c.tipo = ComandoScript::ApagaTudo;
            const Token w = proximo();
            if (w.tipo != Token::Fim) {
                if (!palavra(w, "WHERE")) recusa();
                c.tipo = ComandoScript::ApagaOnde;
                sql += " WHERE ";
                igualdade(c);
            }
        } else if (palavra(t, "UPDATE")) {
            c.tipo = ComandoScript::Atualiza;
            sql += "UPDATE ";
            tabela();
            exigePalavra("SET");
            sql += " SET ";
            Token sep;
            do {
                if (!c.valores.isEmpty()) sql += ", ";
                igualdade(c);
                // The token after a pair decides: a comma goes on, and anything else must be the
                // WHERE tested below. It is kept in sep because it cannot be read again. An UPDATE
                // without WHERE is therefore refused.
                sep = proximo();
            } while (sep.tipo == Token::Simbolo && sep.texto[0] == ',');
            if (!palavra(sep, "WHERE")) recusa();
            sql += " WHERE ";
            igualdade(c);
        } else {
            recusa();
        }
        // Nothing may follow a complete statement, not even a semicolon.
        if (proximo().tipo != Token::Fim) recusa();
        // The SQL text is pure ASCII, being made of fixed words, checked names and parameter
        // marks, so Latin-1 conversion loses nothing. Lines that find an existing form take its
        // QString, sharing the data that the executor compares first.
        auto forma = ctx_.formas.find(sql);
        if (forma == ctx_.formas.end())
            forma = ctx_.formas
                        .emplace(sql, Contexto::Forma{QString::fromLatin1(sql.data(), qsizetype(sql.size())),
                                                      QString::fromLatin1(sql.data() + tabelaIni_,
                                                                          qsizetype(tabelaTam_))})
                        .first;
        c.sql = forma->second.sql;
        c.tabela = forma->second.tabela;
        return c;
    }

private:
    struct Token {
        enum Tipo { Nome, Numero, Texto, Simbolo, Fim } tipo = Fim;
        Vista texto;        // as written; a literal without its quotes
        bool pares = false; // a literal holding two single quotes for a double quote
    };

    [[noreturn]] void recusa(const QString& motivo = {}) const {
        // The message quotes at most 120 characters of the line. The reason and this excerpt are
        // filled in by one arg() call, so a "%3" within the line is not taken for a mark.
        QString trecho = decodifica(s_.substr(0, 120));
        if (s_.size() > 120) trecho += QStringLiteral("...");
        throw ErroScript(QStringLiteral("Linha %1 do script recusada: não é um comando aceito%2.\n%3")
                             .arg(numero_)
                             .arg(motivo.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(motivo), trecho),
                         numero_);
    }

    static bool ehLetra(Car c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
    static bool ehDigito(Car c) { return c >= '0' && c <= '9'; }

    Token proximo() {
        const size_t n = s_.size();
        while (i_ < n && (s_[i_] == ' ' || s_[i_] == '\t'))
            ++i_;
        Token t;
        if (i_ >= n) return t;
        const Car c = s_[i_];
        const size_t ini = i_;
        if (ehLetra(c)) {
            while (i_ < n && (ehLetra(s_[i_]) || ehDigito(s_[i_]) || s_[i_] == '$'))
                ++i_;
            t.tipo = Token::Nome;
            t.texto = s_.substr(ini, i_ - ini);
        } else if (ehDigito(c) || (c == '-' && i_ + 1 < n && ehDigito(s_[i_ + 1]))) {
            // Takes the first digit or the minus sign. A minus counts only with a digit right
            // after it, so "- 5" is refused, as is "+5".
            ++i_;
            while (i_ < n && ehDigito(s_[i_]))
                ++i_;
            // The point belongs to the number only when a digit follows. In "5." the number ends
            // at 5 and the next call refuses the point.
            if (i_ + 1 < n && s_[i_] == '.' && ehDigito(s_[i_ + 1])) {
                ++i_;
                while (i_ < n && ehDigito(s_[i_]))
                    ++i_;
            }
            t.tipo = Token::Numero;
            t.texto = s_.substr(ini, i_ - ini);
        } else if (c == '\'') {
            // Up to the closing quote in one piece; two quotes inside stand for a double quote.
            ++i_;
            for (;;) {
                // For 'a''b' the quote found at offset 2 has another right after it, so the search
                // resumes at 4 and closes at 5. The token is a''b, its pair still doubled; valor()
                // replaces it.
                const size_t fim = s_.find(Car('\''), i_);
                if (fim == Vista::npos) recusa(QStringLiteral("texto sem aspas de fechamento"));
                if (fim + 1 < n && s_[fim + 1] == '\'') {
                    t.pares = true;
                    i_ = fim + 2;
                    continue;
                }
                t.texto = s_.substr(ini + 1, fim - ini - 1);
                i_ = fim + 1;
                break;
            }
            t.tipo = Token::Texto;
        } else if (c == '(' || c == ')' || c == ',' || c == '=') {
            ++i_;
            t.tipo = Token::Simbolo;
            t.texto = s_.substr(ini, 1);
        } else {
            recusa();
        }
        return t;
    }

    static bool palavra(const Token& t, std::string_view p) {
        // The type is tested as well, so a literal 'WHERE' never passes for the keyword.
        return t.tipo == Token::Nome && mesmaPalavra(t.texto, p);
    }
    void exigePalavra(std::string_view p) {
        if (!palavra(proximo(), p)) recusa();
    }
    void exigeSimbolo(char s) {
        const Token t = proximo();
        if (t.tipo != Token::Simbolo || t.texto[0] != Car(s)) recusa();
    }
    // True for the first symbol, false for the second; anything else is refused.
    bool simboloOu(char continua, char termina) {
        const Token t = proximo();
        if (t.tipo == Token::Simbolo && t.texto[0] == Car(continua)) return true;
        if (t.tipo == Token::Simbolo && t.texto[0] == Car(termina)) return false;
        recusa();
    }
    // Keeps a keyword from being read as a name: "UPDATE t SET WHERE c=1" is refused at WHERE.
    static bool ehReservada(Vista n) {
        static constexpr std::string_view palavras[] = {"INSERT", "INTO",   "VALUES", "DELETE", "FROM",
                                                        "WHERE",  "UPDATE", "SET",    "NULL"};
        for (std::string_view p : palavras)
            if (mesmaPalavra(n, p)) return true;
        return false;
    }
    Vista leNome() {
        const Token t = proximo();
        if (t.tipo != Token::Nome || ehReservada(t.texto)) recusa();
        return t.texto;
    }
    // The name, upper case, onto the statement text.
    void nome() {
        for (Car ch : leNome())
            ctx_.sql += maiuscula(ch);
    }
    // Appends the table name in upper case and refuses it unless it is on the caller's list.
    void tabela() {
        const Vista t = leNome();
        bool permitida = false;
        for (size_t i = 0; i < ctx_.tabelasAscii.size() && !permitida; ++i) {
            const std::string& p = ctx_.tabelasAscii[i];
            // An empty entry marks a listed name that is not ASCII, which is compared through Qt
            // instead.
            permitida = p.empty()
                            ? ctx_.tabelas[qsizetype(i)].compare(decodifica(t), Qt::CaseInsensitive) == 0
                            : mesmaPalavra(t, p);
        }
        // An offset and a length, not a view: the SQL text still grows and may move in memory.
        // comando() cuts the table name out of it by these two.
        tabelaIni_ = ctx_.sql.size();
        tabelaTam_ = t.size();
        for (Car ch : t)
            ctx_.sql += maiuscula(ch);
        if (!permitida)
            throw ErroScript(
                QStringLiteral("Linha %1 do script recusada: a tabela %2 não pode ser alterada por "
                               "este arquivo.")
                    .arg(numero_)
                    .arg(QString::fromLatin1(ctx_.sql.data() + tabelaIni_, qsizetype(tabelaTam_))),
                numero_);
    }
    // "c=v" as "C=:Pn".
    void igualdade(ComandoScript& c) {
        nome();
        exigeSimbolo('=');
        ctx_.sql += '=';
        valor(c);
    }
    void valor(ComandoScript& c) {
        const Token t = proximo();
        if (t.tipo == Token::Texto) {
            QString v = decodifica(t.texto);
            // The stored value of 'a''b' is a"b. This is the only way a double quote gets into a
            // value, since those in the line were removed before parsing.
            if (t.pares) v.replace(QStringLiteral("''"), QStringLiteral("\""));
            c.valores.append(QVariant(std::move(v)));
        } else if (t.tipo == Token::Numero) {
            c.valores.append(numero(t.texto));
        } else if (palavra(t, "NULL")) {
            c.valores.append(QVariant());
        } else {
            // An empty place, as in "VALUES (1,,2)", ends here because the next token is a comma.
            recusa(QStringLiteral("valor vazio ou inválido"));
        }
        char marca[24] = ":P";
        // The value is already in the list, so the size is its number counted from 1: the third
        // value gets ":P3".
        const auto fim = std::to_chars(marca + 2, marca + sizeof marca, c.valores.size()).ptr;
        ctx_.sql.append(marca, size_t(fim - marca));
    }
    // Digits into *n; false past the range of qint64.
    static bool inteiro(Vista digitos, bool negativo, qint64* n) {
        quint64 v = 0;
        // The negative range reaches one further, to 9223372036854775808, which is why the sign is
        // needed before the digits are read.
        const quint64 limite = negativo ? quint64(1) << 63 : (quint64(1) << 63) - 1;
        for (Car ch : digitos) {
            const unsigned d = unsigned(ch - '0');
            // Tested before multiplying, so v cannot wrap. For 9223372036854775808 the last step
            // has v = 922337203685477580 and d = 8: without a sign the bound is 922337203685477579
            // and the number is refused, with a minus it is 922337203685477580 and it passes.
            if (v > (limite - d) / 10) return false;
            v = v * 10 + d;
        }
        *n = negativo ? qint64(0 - v) : qint64(v);
        return true;
    }
    // Whole numbers as integers, up to four decimals as exact amounts; anything else as
    // its text, which the database converts as it would the literal.
    static QVariant numero(Vista texto) {
        const bool neg = texto[0] == '-';
        const size_t ponto = texto.find(Car('.'));
        if (ponto == Vista::npos) {
            qint64 n = 0;
            // A whole number beyond qint64 is not an error; it falls through and is kept as text.
            if (inteiro(texto.substr(neg ? 1 : 0), neg, &n)) return QVariant::fromValue<qint64>(n);
            return decodifica(texto);
        }
        const size_t casas = texto.size() - ponto - 1;
        // ponto is the offset of the point and so counts a minus sign: at most 14 digits before
        // it, or 13 in a negative number. Both inteiro() calls below thus stay in range, and their
        // results need no test.
        if (casas <= 4 && ponto <= 14) {
            qint64 parteInteira = 0, frac = 0;
            inteiro(texto.substr(neg ? 1 : 0, ponto - (neg ? 1 : 0)), false, &parteInteira);
            inteiro(texto.substr(ponto + 1), false, &frac);
            // Pads the fraction to four digits: in "-12.5" there is one decimal, so 5 is
            // multiplied three times and becomes 5000.
            for (size_t i = casas; i < 4; ++i)
                frac *= 10;
            const qint64 raw = parteInteira * Money::Scale + frac;
            // The sign is applied to the finished sum, because in "-0.5" the whole part is 0 and
            // could not carry it.
            return QVariant::fromValue(Money::fromRaw(neg ? -raw : raw));
        }
        return decodifica(texto);
    }

    Vista s_;
    int numero_;
    Contexto& ctx_;
    size_t i_ = 0;
    size_t tabelaIni_ = 0;
    size_t tabelaTam_ = 0;
};

// A byte no writer produces: control characters (a tab aside) and the five positions
// cp1252 leaves undefined (decoded to the C1 controls of the same value).
template <typename Car> qsizetype caractereInvalido(std::basic_string_view<Car> linha) {
    for (size_t i = 0; i < linha.size(); ++i) {
        // Where char is signed, a byte above 0x7F is negative; without this cast each accented
        // letter would pass for a control character.
        const auto c = static_cast<std::make_unsigned_t<Car>>(linha[i]);
        if ((c < 0x20 && c != '\t') || c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 ||
            c == 0x9D)
            return qsizetype(i);
    }
    return -1;
}

template <typename Car>
ComandoScript interpretaLinha(std::basic_string_view<Car> linha, int numero, Contexto& ctx) {
    // Runs before the double quotes are removed, so the position reported, counted from 1, fits
    // the line as it was given.
    const qsizetype invalido = caractereInvalido(linha);
    if (invalido >= 0)
        throw ErroScript(QStringLiteral("Linha %1 do script recusada: caractere inválido na posição %2.")
                             .arg(numero)
                             .arg(invalido + 1),
                         numero);
    // The receiving database always read the lines with every double quote removed.
    std::basic_string_view<Car> limpa = linha;
    // Only a line that holds a double quote is copied; the others are parsed in place. Quotes
    // inside literals go too: 'a"b' is read as ab.
    if (linha.find(Car('"')) != linha.npos) {
        std::basic_string<Car>& b = ctx.buffer(Car());
        b.clear();
        for (Car ch : linha)
            if (ch != '"') b += ch;
        limpa = b;
    }
    return Analisador<Car>(limpa, numero, ctx).comando();
}

} // namespace

ComandoScript LeitorScript::interpreta(const QString& linha, int numero,
                                       const QStringList& tabelasPermitidas) {
    // Each call has a Contexto of its own, so lines read one by one do not share their SQL texts
    // as the lines of le() do.
    Contexto ctx(tabelasPermitidas);
    ComandoScript c = interpretaLinha(
        std::u16string_view(reinterpret_cast<const char16_t*>(linha.utf16()), size_t(linha.size())), numero,
        ctx);
    c.texto = linha;
    return c;
}

std::vector<ComandoScript> LeitorScript::le(const QByteArray& bytes, const QStringList& tabelasPermitidas,
                                            const QString& nomeArquivo) {
    // Split on LF, a CR right before it dropped; a final line end makes no extra line.
    std::vector<std::string_view> linhas;
    // The lines are views into bytes, so splitting copies no text.
    const std::string_view tudo(bytes.constData(), size_t(bytes.size()));
    for (size_t ini = 0; ini < tudo.size();) {
        size_t fim = tudo.find('\n', ini);
        const size_t proxima = fim == tudo.npos ? tudo.size() : fim + 1;
        if (fim == tudo.npos) fim = tudo.size();
        size_t tam = fim - ini;
        // A CR is dropped only when an LF really follows. In "a\r\nb" the LF is at offset 2, so
        // the length 2 becomes 1 and the next line starts at 3. A last line without an LF keeps
        // its CR, and then does not match the end mark.
        if (fim < tudo.size() && tam > 0 && tudo[fim - 1] == '\r') --tam;
        linhas.push_back(tudo.substr(ini, tam));
        ini = proxima;
    }
    const QString nome = nomeArquivo.isEmpty() ? QStringLiteral("do script") : nomeArquivo;
    // Two lines at least, since the first is skipped and cannot serve as the end mark as well. The
    // mark must match exactly, letter case and blanks included.
    if (linhas.size() < 2 || linhas.back() != kFimArquivo)
        throw ErroScript(QStringLiteral("O arquivo %1 está incompleto: falta a linha final \"End Of File\". "
                                        "Nada dele foi executado.")
                             .arg(nome),
                         0);
    Contexto ctx(tabelasPermitidas);
    std::vector<ComandoScript> comandos;
    comandos.reserve(linhas.size());
    for (size_t i = 1; i < linhas.size(); ++i) {
        if (linhas[i] == kFimArquivo) continue;
        comandos.push_back(interpretaLinha(linhas[i], int(i + 1), ctx));
        // The line as it was before its double quotes were removed.
        comandos.back().texto = decodifica(linhas[i]);
    }
    return comandos;
}

std::vector<ComandoScript> LeitorScript::leArquivo(const QString& arquivo,
                                                   const QStringList& tabelasPermitidas) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroScript(
            QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(arquivo, f.errorString()), 0);
    const QByteArray bytes = f.readAll();
    // readAll() returns what it got even after an error, so without this test a failed read would
    // be reported as an incomplete script.
    if (f.error() != QFileDevice::NoError)
        throw ErroScript(
            QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(arquivo, f.errorString()), 0);
    return le(bytes, tabelasPermitidas, arquivo);
}

} // namespace velmora
