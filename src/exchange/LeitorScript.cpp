#include "exchange/LeitorScript.h"

#include "core/Cp1252.h"
#include "core/Money.h"

#include <QFile>

#include <limits>

namespace velmora {

ErroScript::ErroScript(const QString& mensagem, int linha)
    : std::runtime_error(mensagem.toStdString()), mensagem_(mensagem), linha_(linha) {}

namespace {

const QLatin1String kFimArquivo("End Of File");

struct Token {
    enum Tipo { Nome, Numero, Texto, Simbolo, Fim } tipo = Fim;
    QString texto; // name as written, number text, literal value, or the symbol
};

class Analisador {
public:
    Analisador(const QString& linha, int numero, const QStringList& tabelas)
        : s_(linha), numero_(numero), tabelas_(tabelas) {}

    ComandoScript comando() {
        ComandoScript c;
        c.linha = numero_;
        const Token t = proximo();
        if (palavra(t, "INSERT")) {
            exigePalavra("INTO");
            c.tipo = ComandoScript::Insere;
            c.tabela = tabela();
            exigeSimbolo(u'(');
            QStringList colunas;
            do
                colunas << nome();
            while (simboloOu(u',', u')'));
            exigePalavra("VALUES");
            exigeSimbolo(u'(');
            QStringList marcas;
            do
                marcas << valor(c);
            while (simboloOu(u',', u')'));
            if (marcas.size() != colunas.size())
                recusa(QStringLiteral("número de valores diferente do de colunas"));
            c.sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(c.tabela, colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
        } else if (palavra(t, "DELETE")) {
            exigePalavra("FROM");
            c.tabela = tabela();
            c.tipo = ComandoScript::ApagaTudo;
            c.sql = QStringLiteral("DELETE FROM ") + c.tabela;
            const Token w = proximo();
            if (w.tipo != Token::Fim) {
                if (!palavra(w, "WHERE")) recusa();
                c.tipo = ComandoScript::ApagaOnde;
                c.sql += QStringLiteral(" WHERE ") + igualdade(c);
            }
        } else if (palavra(t, "UPDATE")) {
            c.tipo = ComandoScript::Atualiza;
            c.tabela = tabela();
            exigePalavra("SET");
            QStringList pares;
            Token sep;
            do {
                pares << igualdade(c);
                sep = proximo();
            } while (sep.tipo == Token::Simbolo && sep.texto == QLatin1String(","));
            if (!palavra(sep, "WHERE")) recusa();
            c.sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                        .arg(c.tabela, pares.join(QStringLiteral(", ")), igualdade(c));
        } else {
            recusa();
        }
        if (proximo().tipo != Token::Fim) recusa();
        return c;
    }

private:
    [[noreturn]] void recusa(const QString& motivo = {}) const {
        QString trecho = s_.left(120);
        if (s_.size() > 120) trecho += QStringLiteral("...");
        throw ErroScript(QStringLiteral("Linha %1 do script recusada: não é um comando aceito%2.\n%3")
                             .arg(numero_)
                             .arg(motivo.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(motivo), trecho),
                         numero_);
    }

    static bool ehLetra(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_'; }
    static bool ehDigito(QChar c) { return c >= u'0' && c <= u'9'; }

    Token proximo() {
        while (i_ < s_.size() && (s_[i_] == u' ' || s_[i_] == u'\t'))
            ++i_;
        Token t;
        if (i_ >= s_.size()) return t;
        const QChar c = s_[i_];
        if (ehLetra(c)) {
            const qsizetype ini = i_;
            while (i_ < s_.size() && (ehLetra(s_[i_]) || ehDigito(s_[i_]) || s_[i_] == u'$'))
                ++i_;
            t.tipo = Token::Nome;
            t.texto = s_.mid(ini, i_ - ini);
        } else if (ehDigito(c) || (c == u'-' && i_ + 1 < s_.size() && ehDigito(s_[i_ + 1]))) {
            const qsizetype ini = i_++;
            while (i_ < s_.size() && ehDigito(s_[i_]))
                ++i_;
            if (i_ + 1 < s_.size() && s_[i_] == u'.' && ehDigito(s_[i_ + 1])) {
                ++i_;
                while (i_ < s_.size() && ehDigito(s_[i_]))
                    ++i_;
            }
            t.tipo = Token::Numero;
            t.texto = s_.mid(ini, i_ - ini);
        } else if (c == u'\'') {
            // Up to the closing quote in one piece; two quotes inside stand for a double quote.
            QString v;
            qsizetype ini = ++i_;
            for (;;) {
                const qsizetype fim = s_.indexOf(u'\'', i_);
                if (fim < 0) recusa(QStringLiteral("texto sem aspas de fechamento"));
                if (fim + 1 < s_.size() && s_[fim + 1] == u'\'') {
                    v += QStringView(s_).mid(ini, fim - ini);
                    v += u'"';
                    i_ = ini = fim + 2;
                    continue;
                }
                v += QStringView(s_).mid(ini, fim - ini);
                i_ = fim + 1;
                break;
            }
            t.tipo = Token::Texto;
            t.texto = std::move(v);
        } else if (c == u'(' || c == u')' || c == u',' || c == u'=') {
            ++i_;
            t.tipo = Token::Simbolo;
            t.texto = c;
        } else {
            recusa();
        }
        return t;
    }

    static bool palavra(const Token& t, const char* p) {
        return t.tipo == Token::Nome && t.texto.compare(QLatin1String(p), Qt::CaseInsensitive) == 0;
    }
    void exigePalavra(const char* p) {
        if (!palavra(proximo(), p)) recusa();
    }
    void exigeSimbolo(QChar s) {
        const Token t = proximo();
        if (t.tipo != Token::Simbolo || t.texto[0] != s) recusa();
    }
    // True for the first symbol, false for the second; anything else is refused.
    bool simboloOu(QChar continua, QChar termina) {
        const Token t = proximo();
        if (t.tipo == Token::Simbolo && t.texto[0] == continua) return true;
        if (t.tipo == Token::Simbolo && t.texto[0] == termina) return false;
        recusa();
    }
    QString nome() {
        const Token t = proximo();
        if (t.tipo != Token::Nome || ehReservada(t.texto)) recusa();
        return t.texto.toUpper();
    }
    // ":P1", ":P2"... made once for the usual column counts.
    static QString marca(qsizetype n) {
        static const QStringList marcas = [] {
            QStringList m;
            for (int i = 1; i <= 256; ++i)
                m << QStringLiteral(":P%1").arg(i);
            return m;
        }();
        return n <= marcas.size() ? marcas[n - 1] : QStringLiteral(":P%1").arg(n);
    }
    static bool ehReservada(const QString& n) {
        static const char* const palavras[] = {"INSERT", "INTO",   "VALUES", "DELETE", "FROM",
                                               "WHERE",  "UPDATE", "SET",    "NULL"};
        for (const char* p : palavras)
            if (n.compare(QLatin1String(p), Qt::CaseInsensitive) == 0) return true;
        return false;
    }
    QString tabela() {
        const QString t = nome();
        bool permitida = false;
        for (const QString& p : tabelas_)
            if (p.compare(t, Qt::CaseInsensitive) == 0) permitida = true;
        if (!permitida)
            throw ErroScript(
                QStringLiteral("Linha %1 do script recusada: a tabela %2 não pode ser alterada por "
                               "este arquivo.")
                    .arg(numero_)
                    .arg(t),
                numero_);
        return t;
    }
    // "c=v" as "C=:Pn".
    QString igualdade(ComandoScript& c) {
        const QString col = nome();
        exigeSimbolo(u'=');
        return col + u'=' + valor(c);
    }
    QString valor(ComandoScript& c) {
        const Token t = proximo();
        QVariant v;
        if (t.tipo == Token::Texto) {
            v = t.texto;
        } else if (t.tipo == Token::Numero) {
            v = numero(t.texto);
        } else if (palavra(t, "NULL")) {
            v = QVariant();
        } else {
            recusa(QStringLiteral("valor vazio ou inválido"));
        }
        c.valores << v;
        return marca(c.valores.size());
    }
    // Whole numbers as integers, up to four decimals as exact amounts; anything else as
    // its text, which the database converts as it would the literal.
    static QVariant numero(const QString& texto) {
        const qsizetype ponto = texto.indexOf(u'.');
        if (ponto < 0) {
            bool ok = false;
            const qlonglong n = texto.toLongLong(&ok);
            if (ok) return QVariant::fromValue<qint64>(n);
            return texto;
        }
        if (texto.size() - ponto - 1 <= 4 && ponto <= 14) {
            const bool neg = texto.startsWith(u'-');
            const qint64 inteiro = texto.mid(neg ? 1 : 0, ponto - (neg ? 1 : 0)).toLongLong();
            const qint64 frac = texto.mid(ponto + 1).leftJustified(4, u'0').toLongLong();
            const qint64 raw = inteiro * Money::Scale + frac;
            return QVariant::fromValue(Money::fromRaw(neg ? -raw : raw));
        }
        return texto;
    }

    const QString& s_;
    int numero_;
    const QStringList& tabelas_;
    qsizetype i_ = 0;
};

// A byte no writer produces: control characters (a tab aside) and the five positions
// cp1252 leaves undefined.
qsizetype caractereInvalido(const QString& linha) {
    for (qsizetype i = 0; i < linha.size(); ++i) {
        const char16_t c = linha[i].unicode();
        if ((c < 0x20 && c != u'\t') || c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 ||
            c == 0x9D)
            return i;
    }
    return -1;
}

} // namespace

ComandoScript LeitorScript::interpreta(const QString& linha, int numero,
                                       const QStringList& tabelasPermitidas) {
    if (caractereInvalido(linha) >= 0)
        throw ErroScript(QStringLiteral("Linha %1 do script recusada: caractere inválido na posição %2.")
                             .arg(numero)
                             .arg(caractereInvalido(linha) + 1),
                         numero);
    QString decodificada = linha;
    decodificada.remove(u'"');
    Analisador a(decodificada, numero, tabelasPermitidas);
    ComandoScript c = a.comando();
    c.texto = linha;
    return c;
}

std::vector<ComandoScript> LeitorScript::le(const QByteArray& bytes, const QStringList& tabelasPermitidas,
                                            const QString& nomeArquivo) {
    const QStringList linhas = Cp1252::decodeLines(bytes);
    const QString nome = nomeArquivo.isEmpty() ? QStringLiteral("do script") : nomeArquivo;
    if (linhas.size() < 2 || linhas.last() != kFimArquivo)
        throw ErroScript(QStringLiteral("O arquivo %1 está incompleto: falta a linha final \"End Of File\". "
                                        "Nada dele foi executado.")
                             .arg(nome),
                         0);
    std::vector<ComandoScript> comandos;
    comandos.reserve(linhas.size());
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        if (linhas[i] == kFimArquivo) continue;
        comandos.push_back(interpreta(linhas[i], int(i + 1), tabelasPermitidas));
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
    if (f.error() != QFileDevice::NoError)
        throw ErroScript(
            QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(arquivo, f.errorString()), 0);
    return le(bytes, tabelasPermitidas, arquivo);
}

} // namespace velmora
