/*
 * Rounds and cuts amounts, works out interest and fines, writes amounts in words, checks and masks
 * document numbers, reads dates, edits text, copies files and counts running programs. The
 * functions are free and keep nothing between calls except constant tables and a compiled pattern,
 * so no order of calls is needed. Rounding goes by the decimal digits of a value rather than its
 * binary form. Failure is told in several ways: ErroConversao from rounding, amounts in words and
 * document digits, zero from the interest functions, false or an empty result elsewhere.
 */
#include "core/Auxiliar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace velmora {

// --- numbers and money ---

double Arredonda(int casas, double valor) {
    // A negative casas rounds to the left of the point: with -2, 1250 becomes 12.5, then 13, then
    // 1300.
    const double p = std::pow(10.0, casas);
    const double produto = valor * p;
    // Also catches a finite value whose product overflows to infinity.
    if (!std::isfinite(produto)) throw ErroConversao("valor inválido para arredondamento");
    // 15 significant digits absorb the binary error of the product: 2.675 × 100 is held
    // as 267.49999999999997 and must round as 267.5.
    bool ok = false;
    const double x = QString::number(produto, 'g', 15).toDouble(&ok);
    if (!ok) throw ErroConversao("valor inválido para arredondamento");
    double inteiro;
    // modf gives the fraction the sign of x, hence the two tests below: -2.5 splits into -2 and
    // -0.5 and ends as -3.
    const double fracao = std::modf(x, &inteiro);
    if (fracao >= 0.5)
        inteiro += 1;
    else if (fracao <= -0.5)
        inteiro -= 1;
    return inteiro / p;
}

// Cuts toward zero on an integer of five decimals: 1.23999 with casas 2 is 123999, passo 1000
// leaves 123000, and raw 12300 is 1.23. Where that path cannot be taken, the plain Money
// conversion answers.
Money TruncaDecimais(int casas, double valor) {
    try {
        if (casas < 0 || casas > 5) return Money(valor);
        // Five decimals first, half away from zero as the value's text shows it, so
        // 2.9999996 becomes 3.00000 before the cut.
        auto cincoCasas = scaleDecimal(valor, 5, Rounding::HalfAwayFromZero);
        if (!cincoCasas) return Money(valor);
        std::int64_t passo = 1;
        for (int i = casas; i < 5; ++i)
            passo *= 10;
        const std::int64_t cortado = *cincoCasas / passo * passo; // integer division cuts toward zero
        // Five decimals asked: the money type keeps four, ties to even as always.
        std::int64_t raw = cortado / 10;
        // Nonzero only when casas is 5, since a smaller casas leaves a multiple of 10. Then
        // 1.00005 has raw 10000 and resto 5 and stays at 1.0000, while 1.00015 has the odd raw
        // 10001 and goes up to 1.0002.
        const std::int64_t resto = cortado % 10;
        if (resto > 5 || (resto == 5 && raw % 2 != 0))
            ++raw;
        else if (resto < -5 || (resto == -5 && raw % 2 != 0))
            --raw;
        return Money::fromRaw(raw);
    } catch (const std::exception&) {
        return Money(valor);
    }
}

namespace {

// Raw Money units in one unit of the last kept decimal: 1 for four decimals, 100 for two, 10000
// for none. Callers check that casas is 0 to 4 first.
std::int64_t passoCasas(int casas) {
    std::int64_t passo = 1;
    for (int i = casas; i < 4; ++i)
        passo *= 10;
    return passo;
}

} // namespace

// Rounds half away from zero in integers alone, with no trip through double. For 1.2350 and casas
// 2, raw 12350 gives q 123 and r 50; twice 50 reaches passo 100, so q becomes 124 and the result
// 1.24. A casas outside 0 to 4 returns the value untouched.
Money Arredonda(int casas, Money valor) {
    if (casas < 0 || casas > 4) return valor;
    const std::int64_t passo = passoCasas(casas);
    const std::int64_t raw = valor.raw();
    std::int64_t q = raw / passo;
    const std::int64_t r = raw % passo;
    // The sign comes from raw and not from q, because q is 0 for small negative values such as
    // -0.0050 at two decimals, which must become -0.01.
    if (2 * (r < 0 ? -r : r) >= passo) q += raw < 0 ? -1 : 1;
    return Money::fromRaw(q * passo);
}

// Integer division drops the remainder toward zero, so -1.2399 at two decimals becomes -1.23, not
// -1.24.
Money TruncaDecimais(int casas, Money valor) {
    if (casas < 0 || casas > 4) return valor;
    const std::int64_t passo = passoCasas(casas);
    return Money::fromRaw(valor.raw() / passo * passo);
}

// Takes taxa as a percentage per day, turns it into a 30-day rate and compounds it over dias / 30
// periods, fractions included. With taxa 0.1, 60 days and 1000, the factor is 1.03 squared and the
// result 1060.90. It returns the principal plus the interest, so CalculaJuros subtracts the
// principal.
Money JurosCompostos(Money taxa, Money dias, Money valor) {
    const double fator = std::pow(1.0 + taxa.toDouble() * 30.0 / 100.0, dias.toDouble() / 30.0);
    return Money(valor.toDouble() * fator);
}

// Interest alone, without the principal. A positive dias wins over the dates; otherwise the days
// run from due date to payment, and an invalid date or a payment that is not late gives 0.
double CalculaJuros(const QString& tipo, bool composto, const QDate& dataPagamento,
                    const QDate& dataVencimento, double taxa, double valor, double dias) {
    try {
        double d = dias;
        // Written as a negation so that NaN also falls back to the dates.
        if (!(dias > 0)) {
            if (!dataPagamento.isValid() || !dataVencimento.isValid()) return 0;
            d = static_cast<double>(dataVencimento.daysTo(dataPagamento));
        }
        if (d <= 0) return 0;
        // For a tipo other than "P", taxa is an amount per day and valor plays no part: 2 for 3
        // days gives 6.
        if (tipo != QLatin1String("P")) return taxa * d;
        // Simple interest with taxa in percent per day: 1000 at 0.1 for 10 days gives 10.
        if (!composto) return valor * taxa / 100.0 * d;
        return JurosCompostos(Money(taxa), Money(d), Money(valor)).toDouble() - valor;
    } catch (const std::exception&) {
        return 0;
    }
}

// The fine is charged once, however many days late, and payment on the due date costs nothing.
// With tipo "P" it is a percentage of valor, so 2 on 150 gives 3; otherwise taxa itself is the
// amount.
double CalculaMulta(const QString& tipo, const QDate& dataPagamento, const QDate& dataVencimento, double taxa,
                    double valor) {
    if (!dataPagamento.isValid() || !dataVencimento.isValid()) return 0;
    if (dataVencimento.daysTo(dataPagamento) <= 0) return 0;
    if (tipo != QLatin1String("P")) return taxa;
    return taxa / 100.0 * valor;
}

namespace {

// Indexed by the hundreds digit minus 1. "cento" serves 101 to 199; exactly 100 is answered
// earlier as "cem".
const std::array<const char*, 9> Centenas = {"cento",        "duzentos",   "trezentos",
                                             "quatrocentos", "quinhentos", "seiscentos",
                                             "setecentos",   "oitocentos", "novecentos"};
const std::array<const char*, 9> OnzeADezenove = {"onze",      "doze",      "treze",   "quatorze", "quinze",
                                                  "dezesseis", "dezessete", "dezoito", "dezenove"};
const std::array<const char*, 9> Dezenas = {"dez",      "vinte",   "trinta",  "quarenta", "cinquenta",
                                            "sessenta", "setenta", "oitenta", "noventa"};
const std::array<const char*, 9> Unidades = {"um",   "dois", "tres", "quatro", "cinco",
                                             "seis", "sete", "oito", "nove"};

// The singular is used when the group's number is exactly 1.
struct Grupo {
    const char* singular;
    const char* plural;
};
// From the highest group. Each word ends in four characters that the next step or the
// final cut removes: ", e " joins groups, ",   " ends the centavos.
const std::array<Grupo, 6> Grupos = {{
    {"trilhão, e ", "trilhões, e "},
    {"bilhão, e ", "bilhões, e "},
    {"milhão, e ", "milhões, e "},
    {"mil, e ", "mil, e "},
    {"real, e ", "reais, e "},
    {"centavo,   ", "centavos,   "},
}};
// Index of the reais in Grupos and in the grupos array of ValorPorExtenso; the two must keep the
// same order.
constexpr int GrupoReais = 4;

QString palavra(const char* utf8) {
    return QString::fromUtf8(utf8);
}

} // namespace

// Words for one group of three digits, with a trailing space so that the group name can follow
// directly. 215 gives "duzentos e quinze " and 342 gives "trezentos e quarenta e dois ". Zero
// gives an empty text.
QString CentenaPorExtenso(int n) {
    if (n < 0 || n > 999) throw std::out_of_range("centena fora de 0 a 999");
    if (n == 100) return QStringLiteral("cem ");
    QString s;
    const int c = n / 100;
    const int r = n % 100;
    if (c > 0) s += palavra(Centenas[c - 1]) + (r > 0 ? QStringLiteral(" e ") : QStringLiteral(" "));
    // 11 to 19 have single words, so they skip the tens and units branch; 10 goes through that
    // branch as "dez ".
    if (r >= 11 && r <= 19) {
        s += palavra(OnzeADezenove[r % 10 - 1]) + QLatin1Char(' ');
    } else {
        if (r / 10 > 0)
            s += palavra(Dezenas[r / 10 - 1]) + (r % 10 > 0 ? QStringLiteral(" e ") : QStringLiteral(" "));
        if (r % 10 > 0) s += palavra(Unidades[r % 10 - 1]) + QLatin1Char(' ');
    }
    return s;
}

// Splits the amount into five groups of three whole digits plus the centavos and joins their words
// from the highest down. 1234.56 fills the last three groups with 1, 234 and 56 and reads "um mil,
// e duzentos e trinta e quatro reais, e cinquenta e seis centavos".
QString ValorPorExtenso(double valor) {
    // Two decimals as the amount's text shows them (half away from zero). The reading
    // has room for 15 whole digits; a sign or a 16th digit cannot be read as a group.
    const auto centavos = scaleDecimal(valor, 2, Rounding::HalfAwayFromZero);
    constexpr std::int64_t Limite = 100'000'000'000'000'000; // 10^15 reais in centavos
    if (!centavos || *centavos < 0 || *centavos >= Limite)
        throw ErroConversao("valor fora da faixa para escrita por extenso");

    std::array<int, 6> grupos{};
    std::int64_t inteiro = *centavos / 100;
    grupos[5] = static_cast<int>(*centavos % 100);
    // Fills from the reais up to the trillions; the limit above guarantees that five groups hold
    // the whole part.
    for (int i = 4; i >= 0; --i) {
        grupos[i] = static_cast<int>(inteiro % 1000);
        inteiro /= 1000;
    }

    QString s;
    for (int i = 0; i < 6; ++i) {
        const int g = grupos[i];
        if (g > 0) s += CentenaPorExtenso(g) + palavra(g == 1 ? Grupos[i].singular : Grupos[i].plural);
        // Without this, a round million would never name the currency, as an empty reais group
        // adds no words. Below one real s is still empty, so 0.50 reads just "cinquenta centavos".
        if (i == GrupoReais && g == 0 && !s.isEmpty()) {
            // "um milhão, e " becomes "um milhão reais, e ".
            s.chop(4);
            s += QStringLiteral(" reais, e ");
        }
    }
    // Removes the last joiner, whichever group ended the text. For zero s is empty, and the result
    // is an empty string.
    s.chop(4);
    return s;
}

// Compares text, not numbers: the part before the comma and at most two characters after it.
// "12,349" matches "12,34", but "12,5" does not match "12,50". A text with no comma has an empty
// first part and its first two characters as the second.
bool MesmoValor(const QString& valor1, const QString& valor2) {
    auto partes = [](const QString& v) {
        const qsizetype virgula = v.indexOf(QLatin1Char(','));
        if (virgula < 0) return std::make_pair(QString(), v.left(2));
        return std::make_pair(v.left(virgula), v.mid(virgula + 1, 2));
    };
    return partes(valor1) == partes(valor2);
}

namespace {

// Keeps digits and commas, so "1.234,56" becomes "1234,56". Only an empty input turns into "0"; a
// text with nothing to keep, such as "abc", gives an empty result. With comSinal, a minus is kept
// wherever it stands.
QString filtraNumeros(const QString& texto, bool comSinal) {
    const QString origem = texto.isEmpty() ? QStringLiteral("0") : texto;
    QString s;
    for (QChar c : origem) {
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(',') ||
            (comSinal && c == QLatin1Char('-')))
            s += c;
    }
    return s;
}

} // namespace

QString SoNumeros(const QString& texto) {
    return filtraNumeros(texto, false);
}

QString SoNumerosSinal(const QString& texto) {
    return filtraNumeros(texto, true);
}

// Cuts before trimming, so leading spaces use up the width: "  abc" at width 3 gives "a".
QString CortaTexto(const QString& texto, int largura) {
    return texto.left(largura).trimmed();
}

// --- documents and text ---

namespace {

// The digits at positions 0 .. count - 1; ErroConversao when one is missing or not a digit.
std::vector<int> digitosLidos(const QString& texto, int count) {
    // Characters past count are not looked at. A masked number throws in the loop below, so
    // callers pass plain digits.
    if (texto.size() < count) throw ErroConversao("número de documento incompleto: " + texto.toStdString());
    std::vector<int> d;
    for (int i = 0; i < count; ++i) {
        const QChar c = texto[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            throw ErroConversao("número de documento com caractere inválido: " + texto.toStdString());
        d.push_back(c.unicode() - '0');
    }
    return d;
}

// Modulo 11 check digit over as many digits as there are weights; d must hold at least that many.
// Remainders 0 and 1 give 11 and 10, which both become 0.
int digitoVerificador(const std::vector<int>& d, const std::vector<int>& pesos) {
    int soma = 0;
    for (size_t i = 0; i < pesos.size(); ++i)
        soma += d[i] * pesos[i];
    const int dv = 11 - soma % 11;
    return dv >= 10 ? 0 : dv;
}

bool charAt(const QString& s, int posicao1, char c) {
    return posicao1 >= 1 && posicao1 <= s.size() && s[posicao1 - 1] == QLatin1Char(c);
}

// 1-based characters from..to, as the mask positions are written.
QString trecho(const QString& s, int de, int ate) {
    return s.mid(de - 1, ate - de + 1);
}

} // namespace

// Recomputes both check digits from the first nine. For 12345678909 the first sum is 210,
// remainder 1, digit 0; the second is 255, remainder 2, digit 9. Throws ErroConversao, rather than
// returning false, when the text is short or has a non-digit in its first 11 places.
bool ValidaCPF(const QString& cpf) {
    const auto d = digitosLidos(cpf, 11);
    const int dv1 = digitoVerificador(d, {10, 9, 8, 7, 6, 5, 4, 3, 2});
    std::vector<int> comDv1(d.begin(), d.begin() + 9);
    comDv1.push_back(dv1);
    const int dv2 = digitoVerificador(comDv1, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2});
    return dv1 == d[9] && dv2 == d[10];
}

// Same scheme as the CPF over 12 and then 13 digits, with weights that run from 2 to 9 from the
// right and start again. For 11222333000181 the sums are 102 and 120, giving 8 and 1.
bool ValidaCNPJ(const QString& cnpj) {
    const auto d = digitosLidos(cnpj, 14);
    const int dv1 = digitoVerificador(d, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    std::vector<int> comDv1(d.begin(), d.begin() + 12);
    comDv1.push_back(dv1);
    const int dv2 = digitoVerificador(comDv1, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    return dv1 == d[12] && dv2 == d[13];
}

QString FormataCPF(const QString& cpf) {
    // The mask test looks at positions 3, 8 and 12 and needs all three free; a masked
    // CPF has its "." at 8 and its "-" at 12.
    if (charAt(cpf, 3, '.') || charAt(cpf, 8, '.') || charAt(cpf, 12, '-')) return cpf;
    // Cuts by position without checking length or content; FormataDocumento tests both before it
    // calls.
    return trecho(cpf, 1, 3) + QLatin1Char('.') + trecho(cpf, 4, 6) + QLatin1Char('.') + trecho(cpf, 7, 9) +
           QLatin1Char('-') + trecho(cpf, 10, 11);
}

QString FormataCNPJ(const QString& cnpj) {
    // One mark in its place is enough to take the text as already masked.
    if (charAt(cnpj, 3, '.') || charAt(cnpj, 7, '.') || charAt(cnpj, 11, '/') || charAt(cnpj, 16, '-'))
        return cnpj;
    return trecho(cnpj, 1, 2) + QLatin1Char('.') + trecho(cnpj, 3, 5) + QLatin1Char('.') +
           trecho(cnpj, 6, 8) + QLatin1Char('/') + trecho(cnpj, 9, 12) + QLatin1Char('-') +
           trecho(cnpj, 13, 14);
}

namespace {

// False for an empty text, and only ASCII digits count.
bool soDigitos(const QString& texto) {
    for (QChar c : texto)
        if (c < u'0' || c > u'9') return false;
    return !texto.isEmpty();
}

} // namespace

// Drops an existing mask and writes a uniform one: 10 digits such as 1130001234 become
// (11)3000-1234, and 11 digits put five before the hyphen. Any other character, such as "+", or
// another digit count returns the input as it came.
QString FormataFone(const QString& fone) {
    QString d;
    for (QChar c : fone) {
        if (c >= u'0' && c <= u'9')
            d += c;
        else if (c != u'(' && c != u')' && c != u'-' && c != u' ')
            return fone;
    }
    if (d.size() != 10 && d.size() != 11) return fone;
    const int antes = d.size() == 11 ? 5 : 4;
    return QStringLiteral("(") + d.left(2) + QStringLiteral(")") + d.mid(2, antes) + QStringLiteral("-") +
           d.mid(2 + antes);
}

// Picks the mask by length, 11 or 14 digits; masked, empty or other texts come back unchanged.
QString FormataDocumento(const QString& documento) {
    if (!soDigitos(documento)) return documento;
    if (documento.size() == 11) return FormataCPF(documento);
    if (documento.size() == 14) return FormataCNPJ(documento);
    return documento;
}

namespace {

// Letters without a canonical decomposition into a plain letter and marks.
QString letraSemDecomposicao(QChar c) {
    switch (c.unicode()) {
    case 0x00C6:
        return QStringLiteral("AE"); // Æ
    case 0x00E6:
        return QStringLiteral("ae"); // æ
    case 0x00D8:
        return QStringLiteral("O"); // Ø
    case 0x00F8:
        return QStringLiteral("o"); // ø
    case 0x00D0:
        return QStringLiteral("D"); // Ð
    case 0x00F0:
        return QStringLiteral("d"); // ð
    case 0x00DE:
        return QStringLiteral("TH"); // Þ
    case 0x00FE:
        return QStringLiteral("th"); // þ
    case 0x00DF:
        return QStringLiteral("ss"); // ß
    case 0x0152:
        return QStringLiteral("OE"); // Œ
    case 0x0153:
        return QStringLiteral("oe"); // œ
    case 0x0141:
        return QStringLiteral("L"); // Ł
    case 0x0142:
        return QStringLiteral("l"); // ł
    default:
        return {};
    }
}

// A letter the table does not know (ê, Ý, ÿ, ...) as its plain letter: the base letter
// of its canonical decomposition when that is ASCII.
QString letraSimples(QChar c) {
    // The table goes first because normalization leaves its letters whole. An unknown letter with
    // no ASCII base returns as it is, and RemoveAcentos then drops it.
    if (c.unicode() < 128 || !c.isLetter()) return QString(c);
    const QString especial = letraSemDecomposicao(c);
    if (!especial.isEmpty()) return especial;
    const QString decomposta = QString(c).normalized(QString::NormalizationForm_D);
    if (!decomposta.isEmpty() && decomposta[0].unicode() < 128 && decomposta[0].isLetter())
        return decomposta.left(1);
    return QString(c);
}

// The range from "(" to "9" takes in ) * + , - . and /, and the one from "?" to "Z" takes in "@".
// Quotes, "&", ":", "<", ">", tabs and line breaks are left out.
bool caractereMantido(QChar c) {
    const char16_t u = c.unicode();
    return u == ' ' || u == '!' || (u >= '(' && u <= '9') || u == ';' || u == '=' || (u >= '?' && u <= 'Z') ||
           u == '_' || (u >= 'a' && u <= 'z');
}

} // namespace

// Replaces accented letters by plain ones and drops what caractereMantido refuses: "Ação nº 1"
// becomes "Acao n 1". The length can change, so positions in the input do not carry over to the
// result.
QString RemoveAcentos(const QString& texto) {
    // Paired by index with Simples: a letter added to one needs its partner at the same place in
    // the other.
    static const QString Acentuadas = QStringLiteral(u"áàãâäÁÀÃÂÄéèÉÈíìÍÌóòöõôÓÒÖÕÔúùüÚÙÜçÇñÑ");
    static const QString Simples = QStringLiteral(u"aaaaaAAAAAeeEEiiIIoooooOOOOOuuuUUUcCnN");
    QString s = texto;
    for (qsizetype i = 0; i < Acentuadas.size(); ++i)
        s.replace(Acentuadas[i], Simples[i]);

    QString resultado;
    resultado.reserve(s.size());
    for (QChar c : s) {
        // One letter may give two, as "ß" gives "ss", so each resulting character is filtered on
        // its own.
        for (QChar l : letraSimples(c))
            if (caractereMantido(l)) resultado += l;
    }
    return resultado;
}

namespace {

// Groups 1 to 3 are day, month and year, 4 to 6 the optional time with optional seconds. The
// pattern fixes the shape alone; ranges are left to QDate and QTime.
QRegularExpressionMatch partesData(const QString& texto) {
    static const QRegularExpression Formato(
        QStringLiteral(R"(^(\d{1,2})/(\d{1,2})/(\d{4}|\d{2})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?$)"));
    return Formato.match(texto.trimmed());
}

QDate dataDasPartes(const QRegularExpressionMatch& m, int anoAtual) {
    int ano = m.captured(3).toInt();
    if (m.captured(3).size() == 2) {
        // Places a two-digit year in the hundred years that start 50 before anoAtual. For 2024
        // base is 1974: 74 becomes 1974, while 73 becomes 1973, falls below base and moves to
        // 2073.
        const int base = anoAtual - 50;
        ano += base - base % 100;
        if (ano < base) ano += 100;
    }
    return QDate(ano, m.captured(2).toInt(), m.captured(1).toInt());
}

} // namespace

// Returns an invalid QDate for a wrong shape or an impossible day such as 31/02. A time after the
// date must fit the pattern, but its value is not checked here.
QDate LeData(const QString& texto, int anoAtual) {
    const auto m = partesData(texto);
    if (!m.hasMatch()) return {};
    return dataDasPartes(m, anoAtual);
}

bool DataValida(const QString& texto) {
    const auto m = partesData(texto);
    if (!m.hasMatch()) return false;
    const QDate data = dataDasPartes(m, QDate::currentDate().year());
    // 30/12/1899 is refused although it is a real calendar day.
    if (!data.isValid() || data == QDate(1899, 12, 30)) return false;
    // The time is checked only when written, and missing seconds count as 0; 25:00 makes the whole
    // text invalid.
    if (m.hasCaptured(4)) {
        const int segundos = m.hasCaptured(6) ? m.captured(6).toInt() : 0;
        if (!QTime(m.captured(4).toInt(), m.captured(5).toInt(), segundos).isValid()) return false;
    }
    return true;
}

// Takes characters by position, so it needs two-digit days and months: "05/03/2024" gives
// "05032024".
QString DataSemBarras(const QString& data) {
    return data.mid(0, 2) + data.mid(3, 2) + data.mid(6, 4);
}

QString TrocaTexto(const QString& texto, const QString& antigo, const QString& novo) {
    // An empty search text leaves the input as it is, instead of matching between characters.
    if (antigo.isEmpty() || texto.isEmpty()) return texto;
    QString s = texto;
    return s.replace(antigo, novo); // left to right, non-overlapping, no rescan
}

// Repeats the replacement until none is left, unlike TrocaTexto: "aa" to "a" on "aaaa" ends as "a"
// here and as "aa" there.
QString SubstituiTexto(const QString& texto, const QString& antigo, const QString& novo) {
    if (antigo.isEmpty()) return texto;
    // A replacement that contains the searched text would bring it back at each step, so a single
    // pass is used.
    if (novo.contains(antigo)) return TrocaTexto(texto, antigo, novo);
    // Some pairs still grow without end ("ab" to "bbaa" on "aab"); past this size the
    // repetition is taken as endless and the single pass answers instead.
    const qsizetype limite = 64 * (texto.size() + novo.size()) + 4096;
    QString s = texto;
    // Searches from the start each time, because a replacement can form a new match with
    // characters before it.
    for (qsizetype pos = s.indexOf(antigo); pos >= 0; pos = s.indexOf(antigo)) {
        s.replace(pos, antigo.size(), novo);
        if (s.size() > limite) return TrocaTexto(texto, antigo, novo);
    }
    return s;
}

// Strips plain spaces alone; tabs and line breaks at the ends stay, which trimmed() would remove.
QString TiraEspacos(const QString& texto) {
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && texto[inicio] == QLatin1Char(' '))
        ++inicio;
    while (fim > inicio && texto[fim - 1] == QLatin1Char(' '))
        --fim;
    return texto.mid(inicio, fim - inicio);
}

// Fills on the left, so "7" at width 3 with "0" gives "007". A longer text is cut and keeps its
// left end: "12345" gives "123".
QString CompletaEsquerda(const QString& texto, int largura, QChar preenche) {
    if (largura <= 0) return {};
    if (texto.size() >= largura) return texto.left(largura);
    return QString(largura - texto.size(), preenche) + texto;
}

QString Replica(const QString& texto, int vezes) {
    return vezes > 0 ? texto.repeated(vezes) : QString();
}

// "E" fills on the left, "D" on the right, and any other lado centres. A text wider than largura
// comes back whole, where CompletaEsquerda would cut it.
QString AlinhaTexto(const QString& texto, const QString& preenche, const QString& lado, int largura) {
    if (texto.size() > largura) return texto;
    if (lado == QLatin1String("E")) return (Replica(preenche, largura) + texto).right(largura);
    if (lado == QLatin1String("D")) return (texto + Replica(preenche, largura)).left(largura);
    // When the gap is odd, the spare place on the right is a plain space, not the fill: "ab" at
    // width 5 with "*" gives "*ab* ". With an even gap the final cut removes that space.
    const int c = static_cast<int>((largura - texto.size()) / 2);
    return (Replica(preenche, c) + texto + Replica(preenche, c) + QLatin1Char(' ')).left(largura);
}

// --- files and processes ---

bool CopiaArquivo(const QString& origem, const QString& destino) {
    QString alvo = QFileInfo(destino).absoluteFilePath();
    // An existing folder as destination receives the file under its source name.
    if (QFileInfo(alvo).isDir()) {
        if (!alvo.endsWith(QLatin1Char('/'))) alvo += QLatin1Char('/');
        alvo += QFileInfo(origem).fileName();
    }

    // Every check on the source comes before the destination is touched.
    if (QFileInfo(origem).isDir()) return false;
    QFile entrada(origem);
    if (!entrada.open(QIODevice::ReadOnly)) return false;
    // Creating the destination truncates it: copying a file onto itself would lose it.
    const QString canonicaOrigem = QFileInfo(origem).canonicalFilePath();
    // Canonical paths resolve symbolic links, so two names for one file are caught too. A
    // destination that does not exist yet has an empty canonical path and passes.
    if (!canonicaOrigem.isEmpty() && canonicaOrigem == QFileInfo(alvo).canonicalFilePath()) return false;

    QFile saida(alvo);
    // From here the old content is gone, and a later failure returns false with a partial file
    // left behind.
    if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    constexpr qint64 Bloco = 8192;
    char buffer[Bloco];
    for (;;) {
        const qint64 lidos = entrada.read(buffer, Bloco);
        if (lidos < 0) return false;
        if (lidos > 0 && saida.write(buffer, lidos) != lidos) return false;
        // A short block is taken as the end of the file; a size that is an exact multiple of 8192
        // takes one more read, of 0 bytes.
        if (lidos < Bloco) break;
    }
    // Writes are buffered, so a full disk may show up only at this flush.
    return saida.flush();
}

// Builds the attribute bits from Linux facts and asks whether all requested bits are present, not
// just one. A zero mask is true even for a missing file; any other mask is false there.
bool TemAtributo(const QString& arquivo, int atributo) {
    if (arquivo.isEmpty()) return atributo == 0;
    // Absolute and clean, so "." or "pasta/" are named by their real folder name.
    const QFileInfo info(QDir::cleanPath(QFileInfo(arquivo).absoluteFilePath()));
    if (!info.exists()) return atributo == 0;
    int presentes = 0;
    const auto escrita = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    // The permission bits are tested as well because a superuser can write to a file that has no
    // write bit set.
    if (!info.isWritable() || !(info.permissions() & escrita)) presentes |= faReadOnly;
    if (info.fileName().startsWith(QLatin1Char('.'))) presentes |= faHidden;
    if (info.isDir())
        presentes |= faDirectory;
    else
        presentes |= faArchive;
    return (presentes & atributo) == atributo;
}

namespace {

QString semExe(const QString& nome) {
    return nome.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive) ? nome.chopped(4) : nome;
}

// Whether the process's real user is the caller's (the first number of the "Uid:"
// line of its status).
bool doMesmoUsuario(const QString& pid) {
    // If the process has ended meanwhile, the file does not open, the loop never runs and the
    // answer is false.
    std::ifstream status("/proc/" + pid.toStdString() + "/status");
    std::string linha;
    while (std::getline(status, linha)) {
        if (linha.rfind("Uid:", 0) != 0) continue;
        std::istringstream campos(linha.substr(4));
        unsigned long real = 0;
        return (campos >> real) && real == static_cast<unsigned long>(::getuid());
    }
    return false;
}

// Program names from the first command-line argument, not the kernel's process name,
// which is cut at 15 characters. The user is looked at only for a process whose name
// matches: most processes are told apart by their name alone.
QList<int> contaProcessos(const QStringList& nomesExe) {
    // Returns one count for each requested name, in the order given, from a single walk through
    // /proc. The calling process is not left out, so it counts itself when its name matches.
    QStringList procurados;
    for (const QString& n : nomesExe)
        procurados << semExe(n);
    QList<int> quantos(procurados.size(), 0);
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : pids) {
        bool numero = false;
        pid.toLongLong(&numero);
        if (!numero) continue;
        std::ifstream cmdline("/proc/" + pid.toStdString() + "/cmdline", std::ios::binary);
        std::string primeiro;
        // Arguments are separated by zero bytes, so this reads the first one. It is empty for
        // kernel threads, and the file may be gone if the process ended after the listing.
        if (!cmdline || !std::getline(cmdline, primeiro, '\0') || primeiro.empty()) continue;
        const QString programa = QFile::decodeName(primeiro.c_str());
        // A requested name may be the bare program name or the full path as it was started; both
        // are compared without case and without ".exe".
        const QString caminho = semExe(programa);
        const QString nome = semExe(programa.mid(programa.lastIndexOf(QLatin1Char('/')) + 1));
        // visto keeps the user lookup to one per process even when several requested names match
        // it.
        bool doUsuario = false, visto = false;
        for (qsizetype i = 0; i < procurados.size(); ++i) {
            if (nome.compare(procurados[i], Qt::CaseInsensitive) != 0 &&
                caminho.compare(procurados[i], Qt::CaseInsensitive) != 0)
                continue;
            // On a shared machine another user's copy is not "a copy of mine running".
            if (!visto) {
                doUsuario = doMesmoUsuario(pid);
                visto = true;
            }
            if (doUsuario) ++quantos[i];
        }
    }
    return quantos;
}

} // namespace

// Asking for several names at once costs one walk through /proc, where separate calls repeat it.
QList<int> ContaProgramas(const QStringList& nomesExe) {
    return contaProcessos(nomesExe);
}

// True when more than limite copies run. A program asking about itself passes 1 to learn of
// another copy, since it is in the count.
bool VerificaInstancias(const QString& nomeExe, int limite) {
    return contaProcessos({nomeExe}).value(0) > limite;
}

bool ProgramaEmExecucao(const QString& nomeExe) {
    return VerificaInstancias(nomeExe, 0);
}

} // namespace velmora
