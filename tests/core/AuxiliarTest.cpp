/*
 * Runs the numeric, document, date and text helpers of the velmora namespace against tables of
 * inputs and expected results. The tests share no state and can run in any order; each table row
 * carries its input into the failure message, so a broken row can be found without a debugger.
 * Amounts are covered twice, as doubles, where binary representation matters, and at the end as
 * exact Money values. Several rows pin odd but relied-upon results, such as fixed positions in
 * masks or a blank as the last fill character, so a changed expectation means changed behaviour
 * for callers.
 */
#include "core/Auxiliar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>

namespace {

using namespace velmora;

// Rows keep their texts as plain char pointers, and accented letters take several bytes there.
// Decoding them here makes the comparison work on characters, not bytes.
QString u(const char* utf8) {
    return QString::fromUtf8(utf8);
}

} // namespace

// Readable failures for texts.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// --- numbers and money ---

TEST(Arredonda, RoundsHalfAwayFromZeroAfterReadingBackFifteenDigits) {
    struct Case {
        // Power of ten used as the scale: 2 works on hundredths, 0 on units, and -2 on hundreds,
        // where 1250 becomes 12.5, goes to 13 and comes back as 1300.
        int casas;
        double valor;
        double esperado;
    };
    // A plain multiply and round would miss some ties. 1.005 × 100 is slightly below 100.5 in
    // binary, so rounding it directly gives 1.00; reading the product back with fifteen digits
    // restores 100.5, which goes to 101 and gives 1.01.
    for (const Case& c : {
             Case{2, 2.675, 2.68},   // held as 2.67499999...: still a tie
             Case{2, -2.675, -2.68}, //
             Case{0, 0.5, 1},        //
             Case{0, -0.5, -1},      //
             Case{0, 2.5, 3},        // away from zero, not to even
             Case{0, 0.49999, 0},    //
             Case{2, 1.005, 1.01},   // 100.49999999999999 read back as 100.5
             Case{3, 1.0005, 1.001}, //
             Case{2, 1.234, 1.23},   //
             Case{2, -1.236, -1.24}, //
             Case{4, 0.00015, 0.0002},
             Case{-2, 1250, 1300}, // negative decimals round to hundreds
             Case{2, 0, 0},
         })
        EXPECT_DOUBLE_EQ(Arredonda(c.casas, c.valor), c.esperado) << c.casas << " " << c.valor;
}

TEST(Arredonda, ValueThatCannotBeReadBackRaisesConversionError) {
    // Infinity and NaN have no digits to read back, so they end in the helper's own exception
    // instead of passing through as a result.
    EXPECT_THROW(Arredonda(2, std::numeric_limits<double>::infinity()), ErroConversao);
    EXPECT_THROW(Arredonda(2, std::nan("")), ErroConversao);
    // The value itself is harmless here; the scale fails, since a double ends near 1.8 × 10^308.
    EXPECT_THROW(Arredonda(400, 1.0), ErroConversao); // 10^400 is not a double
}

TEST(TruncaDecimais, RoundsToFiveDecimalsThenCuts) {
    struct Case {
        int casas;
        double valor;
        // Expected amount in ten-thousandths, so 79900 is 7.99. Comparing integers keeps binary
        // rounding out of the check.
        std::int64_t raw;
    };
    // Two steps decide each result: 7.999 becomes 7.99900 and is cut to 7.99, while 2.9999996 has
    // already become 3.00000 before the cut. The cut goes towards zero, so -1.2345 gives -1.23 and
    // not -1.24. With five decimals nothing is cut, and the money type settles the last digit:
    // 1.00005 is 10000.5 ten-thousandths and goes to the even 10000, 1.00015 is 10001.5 and goes
    // to 10002.
    for (const Case& c : {
             Case{2, 7.999, 79900},
             Case{2, 5.009, 50000},
             Case{2, -1.2345, -12300},
             Case{2, 2.9999996, 30000}, // 3,00000 after the five-decimal rounding
             Case{2, 2.999994, 29900},  // 2,99999: cut
             Case{0, 9.99, 90000},
             Case{0, -9.99, -90000},
             Case{3, 1.23456, 12340},
             Case{4, 1.23456, 12345},
             Case{2, -0.001, 0},
             // Five decimals end in the money type's four, ties to even.
             Case{5, 1.234565, 12346}, // 1,23457
             Case{5, 1.00005, 10000},
             Case{5, 1.00015, 10002},
             Case{5, -1.00015, -10002},
             // Outside 0 to 5: the value unchanged as money.
             Case{7, 1.23456, 12346},
             Case{-1, 12.34, 123400},
         })
        EXPECT_EQ(TruncaDecimais(c.casas, c.valor).raw(), c.raw) << c.casas << " " << c.valor;
}

TEST(JurosCompostos, GrowsByThirtyDayPeriodsKeepingFourDecimals) {
    // The arguments are daily rate in percent, days, and capital. The daily rate is first scaled
    // to thirty days, 1% × 30 = 30%, and the growth factor is then raised to days / 30, here 100 ×
    // 1.3 = 130.
    EXPECT_EQ(JurosCompostos(Money(1), Money(30), Money(100)), Money(130));
    // 2% a day makes 60% a period, and 60 days are two periods. The result is the capital with its
    // interest, not the interest alone.
    EXPECT_EQ(JurosCompostos(Money(2), Money(60), Money(50)), Money(128)); // 50 × 1,6²
    EXPECT_EQ(JurosCompostos(Money(0), Money(30), Money(100)), Money(100));
    EXPECT_EQ(JurosCompostos(Money(1), Money(10), Money(100)), Money(109.1393)); // 100 × 1,3^(1/3)
}

TEST(CalculaJuros, DocumentedCases) {
    // Payment dates are written as offsets from this due date, so each row shows its days late
    // directly.
    const QDate venc(2024, 3, 10);
    struct Case {
        const char* nome;
        const char* tipo;
        bool composto;
        QDate pagamento;
        QDate vencimento;
        // Percent per day when the type is exactly "P"; otherwise an amount of money per day.
        double taxa;
        double valor;
        // A positive count replaces the date difference, even with invalid or early dates. Zero or
        // a negative count falls back to the dates.
        double dias;
        double esperado;
    };
    // Simple interest is rate × days × value: 1% × 10 × 100 = 10. The compound row gives 9.1393,
    // the grown 109.1393 less the capital of 100. Per-day interest ignores the value: 2.5 × 4 = 10
    // although the value is 1000. With a rate of -1000 the thirty-day factor is 1 - 300 = -299,
    // which has no real power of 1/3, and the result is zero interest instead of an exception.
    for (const Case& c : {
             Case{"percentual simples", "P", false, venc.addDays(10), venc, 1, 100, 0, 10},
             Case{"percentual composto", "P", true, venc.addDays(10), venc, 1, 100, 0, 9.1393},
             Case{"dias informados ignoram as datas", "P", false, venc.addDays(-100), venc, 1, 100, 5, 5},
             Case{"dias informados sem datas", "P", false, QDate(), QDate(), 1, 100, 5, 5},
             Case{"dias negativos usam as datas", "P", false, venc.addDays(3), venc, 2, 50, -1, 3},
             Case{"valor por dia", "V", false, venc.addDays(4), venc, 2.5, 1000, 0, 10},
             Case{"tipo só P maiúsculo é percentual", "p", false, venc.addDays(4), venc, 2.5, 1000, 0, 10},
             Case{"valor por dia ignora composto", "V", true, venc.addDays(4), venc, 2.5, 1000, 0, 10},
             Case{"pago no vencimento", "P", false, venc, venc, 1, 100, 0, 0},
             Case{"pago antes", "V", false, venc.addDays(-3), venc, 1, 100, 0, 0},
             Case{"datas inválidas", "P", false, QDate(), venc, 1, 100, 0, 0},
             Case{"falha no cálculo composto", "P", true, venc.addDays(10), venc, -1000, 100, 0, 0},
         })
        EXPECT_NEAR(CalculaJuros(u(c.tipo), c.composto, c.pagamento, c.vencimento, c.taxa, c.valor, c.dias),
                    c.esperado, 1e-9)
            << c.nome;
}

TEST(CalculaMulta, DocumentedCases) {
    // The last day of a month, so that one day late already falls in the next month.
    const QDate venc(2024, 1, 31);
    // On-time and early payments owe nothing whatever the type, the empty one included.
    for (const char* tipo : {"P", "V", ""}) {
        EXPECT_EQ(CalculaMulta(u(tipo), venc, venc, 2, 150), 0) << "pago no vencimento, tipo " << tipo;
        EXPECT_EQ(CalculaMulta(u(tipo), venc.addDays(-1), venc, 2, 150), 0) << "pago antes, tipo " << tipo;
    }
    // One day late is enough for the whole fine: 2% of 150 is 3.
    EXPECT_DOUBLE_EQ(CalculaMulta("P", venc.addDays(1), venc, 2, 150), 3);
    // The fine is charged once and does not grow with the delay: thirty days late still costs the
    // fixed 7.5.
    EXPECT_DOUBLE_EQ(CalculaMulta("V", venc.addDays(30), venc, 7.5, 150), 7.5);
    // Without a valid payment date no delay can be established, so the result is zero.
    EXPECT_EQ(CalculaMulta("P", QDate(), venc, 2, 150), 0);
}

TEST(CentenaPorExtenso, WordsWithTrailingBlank) {
    struct Case {
        int n;
        const char* texto;
    };
    // The trailing blank belongs to the result, and zero gives an empty text, not a word for zero.
    // Exactly 100 is "cem", but anything above it in that hundred starts with "cento", as in 101.
    // From 10 to 19 one word covers tens and units, so 315 has two parts and 999 three.
    for (const Case& c : {
             Case{110, "cento e dez "},
             Case{200, "duzentos "},
             Case{100, "cem "},
             Case{0, ""},
             Case{1, "um "},
             Case{3, "tres "},
             Case{10, "dez "},
             Case{11, "onze "},
             Case{14, "quatorze "},
             Case{19, "dezenove "},
             Case{20, "vinte "},
             Case{21, "vinte e um "},
             Case{101, "cento e um "},
             Case{315, "trezentos e quinze "},
             Case{550, "quinhentos e cinquenta "},
             Case{999, "novecentos e noventa e nove "},
         })
        EXPECT_EQ(CentenaPorExtenso(c.n), u(c.texto)) << c.n;
    // The accepted range is 0 to 999, one group of three digits. Both neighbours of that range are
    // refused with a standard exception, unlike the conversion error used for whole amounts.
    EXPECT_THROW(CentenaPorExtenso(-1), std::out_of_range);
    EXPECT_THROW(CentenaPorExtenso(1000), std::out_of_range);
}

TEST(ValorPorExtenso, ReaisAndCentavos) {
    struct Case {
        double valor;
        const char* texto;
    };
    // Adjacent doubles near 1.2 × 10^14 lie 1/64 apart, so the long amount is really held with
    // .671875 after the point; it must still read as 67 centavos.
    for (
        const Case& c : {
            // The amount is split into groups of three digits, and the non-empty ones are joined
            // with ", e ". Here 1 and 500 give "um mil" and "quinhentos"; 1001000 has an empty
            // last group that leaves no trace except the currency word. The singular "real"
            // appears for exactly 1, and an amount below one real names no reais at all.
            Case{1500, "um mil, e quinhentos reais"},
            Case{1000000, "um milhão reais"},
            Case{0.45, "quarenta e cinco centavos"},
            Case{2.01, "dois reais, e um centavo"},
            Case{0, ""},
            Case{1, "um real"},
            Case{0.01, "um centavo"},
            Case{100, "cem reais"},
            Case{1000, "um mil reais"},
            Case{1000.5, "um mil reais, e cinquenta centavos"},
            Case{2000000, "dois milhões reais"},
            Case{1001000, "um milhão, e um mil reais"},
            Case{1e12, "um trilhão reais"},
            Case{3e9, "tres bilhões reais"},
            Case{0.005, "um centavo"}, // two decimals half away from zero
            Case{2.675, "dois reais, e sessenta e oito centavos"},
            Case{-0.001, ""}, // rounds to zero
            Case{
                123456789012345.67,
                "cento e vinte e tres trilhões, e quatrocentos e cinquenta e seis bilhões, e setecentos e "
                "oitenta e nove milhões, e doze mil, e trezentos e quarenta e cinco reais, e sessenta e sete "
                "centavos"},
            Case{
                999999999999999,
                "novecentos e noventa e nove trilhões, e novecentos e noventa e nove bilhões, e novecentos e "
                "noventa e nove milhões, e novecentos e noventa e nove mil, e novecentos e noventa e nove "
                "reais"},
        })
        EXPECT_EQ(ValorPorExtenso(c.valor), u(c.texto)) << c.valor;
}

TEST(ValorPorExtenso, NegativeOrTooLongRaisesConversionError) {
    // Fifteen digits fill the five groups up to trillions, so 999999999999999 still works and 1e15
    // would need a sixth. The sign counts after rounding: -0.5 is refused, while -0.001 has become
    // zero and gives an empty text in the test above.
    for (double v : {-1.0, -0.5, 1e15, 1e16, std::nan(""), std::numeric_limits<double>::infinity()})
        EXPECT_THROW(ValorPorExtenso(v), ErroConversao) << v;
}

TEST(MesmoValor, ComparesWholePartAndTwoDecimals) {
    struct Case {
        const char* a;
        const char* b;
        bool igual;
    };
    // The decimals are compared as typed, so "1" and "10" differ although the amounts are equal.
    // Without a comma the whole part is empty and the first two characters stand as decimals:
    // "123" and "129" both reduce to "12", while "12" against "12,00" compares an empty whole part
    // with "12".
    for (const Case& c : {
             Case{"12,345", "12,34", true}, // third decimal ignored
             Case{"12,34", "12,35", false},
             Case{"1.234,50", "1.234,50", true},
             Case{"1234,50", "1.234,50", false}, // compared as text
             Case{"5,1", "5,10", false},
             Case{"12", "12,00", false},
             Case{",12", "12", true}, // no comma: the first two characters are the decimals
             Case{"123", "129", true},
             Case{"", "", true},
         })
        EXPECT_EQ(MesmoValor(u(c.a), u(c.b)), c.igual) << c.a << " x " << c.b;
}

TEST(SoNumeros, KeepsDigitsAndCommas) {
    struct Case {
        const char* texto;
        const char* soNumeros;
        const char* comSinal;
    };
    // An empty input gives "0", but an input whose characters are all dropped gives an empty text,
    // so callers can still receive one. Dots go and commas stay, which turns 1.234,56 into
    // 1234,56.
    for (const Case& c : {
             Case{"R$ 1.234,56", "1234,56", "1234,56"}, Case{"", "0", "0"}, Case{"abc", "", ""},
             Case{"-12,5", "12,5", "-12,5"}, Case{"R$ -1.234,56", "1234,56", "-1234,56"},
             Case{"1-2-3", "123", "1-2-3"}, Case{"١٢", "", ""}, // only ASCII digits count
         }) {
        EXPECT_EQ(SoNumeros(u(c.texto)), u(c.soNumeros)) << c.texto;
        // The signed variant keeps each hyphen wherever it stands, not just a leading one, so
        // "1-2-3" comes back unchanged and is no number.
        EXPECT_EQ(SoNumerosSinal(u(c.texto)), u(c.comSinal)) << c.texto;
    }
}

// --- documents ---

TEST(ValidaCPF, CheckDigits) {
    // Both check digits come from weighted sums modulo 11. For 529982247 the weights 10 to 2 give
    // 295, remainder 9, digit 11 - 9 = 2; adding that digit and using weights 11 to 2 gives 347,
    // remainder 6, digit 5. Remainders 0 and 1 give digit 0, which is why the row of zeros passes:
    // there is no separate rule against repeated digits.
    for (const char* valido : {"52998224725", "11144477735", "12345678909", "39053344705", "00000000000"})
        EXPECT_TRUE(ValidaCPF(valido)) << valido;
    // The rows spoil the last digit, then the first check digit, then the last again, and finally
    // swap the two check digits.
    for (const char* invalido : {"52998224724", "52998224715", "12345678900", "11144477753"})
        EXPECT_FALSE(ValidaCPF(invalido)) << invalido;
}

TEST(ValidaCPF, NonDigitsRaiseConversionError) {
    // A mask, a blank, a letter or a missing digit raises instead of returning false, so callers
    // have to pass bare digits or handle the exception.
    for (const char* texto : {"529.982.247-25", "5299822472", "", "5299822472a", " 52998224725"})
        EXPECT_THROW(ValidaCPF(texto), ErroConversao) << texto;
}

TEST(ValidaCNPJ, CheckDigits) {
    // The weights run from 2 to 9 starting at the right and then begin again at 2. For
    // 112223330001 the sum is 102, remainder 3, digit 8; with that digit included the sum is 120,
    // remainder 10, digit 1.
    for (const char* valido :
         {"11222333000181", "11444777000161", "19131243000197", "60701190000104", "00000000000000"})
        EXPECT_TRUE(ValidaCNPJ(valido)) << valido;
    // As with the CPF, the rows change the last digit, change the first check digit, and swap the
    // two.
    for (const char* invalido : {"11222333000180", "11222333000191", "11222333000118"})
        EXPECT_FALSE(ValidaCNPJ(invalido)) << invalido;
}

TEST(ValidaCNPJ, NonDigitsRaiseConversionError) {
    for (const char* texto : {"11.222.333/0001-81", "1122233300018", "", "1122233300018x"})
        EXPECT_THROW(ValidaCNPJ(texto), ErroConversao) << texto;
}

TEST(FormataDocumentos, MasksOnlyUnmaskedTexts) {
    struct Case {
        // A pointer to the formatter under test lets both masks share one table.
        QString (*formata)(const QString&);
        const char* texto;
        const char* esperado;
    };
    // Whether a text is already masked is decided by separators at fixed positions, not by its
    // length or digits. In the last row the slash stands at position 10, so the text is masked
    // again by position: 11, 222, 333, "0/00" and 18, with the fifteenth character dropped. A
    // short CPF keeps the hyphen although nothing follows it.
    for (const Case& c : {
             Case{FormataCPF, "52998224725", "529.982.247-25"},
             Case{FormataCPF, "529.982.247-25", "529.982.247-25"},
             Case{FormataCPF, "52.998224725", "52.998224725"}, // "." at position 3 counts as masked
             Case{FormataCPF, "529982247", "529.982.247-"},
             Case{FormataCNPJ, "11222333000181", "11.222.333/0001-81"},
             Case{FormataCNPJ, "11.222.333/0001-81", "11.222.333/0001-81"},
             Case{FormataCNPJ, "11.222333000181", "11.222333000181"},
             Case{FormataCNPJ, "1122233300/0181", "1122233300/0181"}, // "/" at position 11
             Case{FormataCNPJ, "112223330/00181", "11.222.333/0/00-18"},
         })
        EXPECT_EQ(c.formata(u(c.texto)), u(c.esperado)) << c.texto;
}

// --- text ---

TEST(RemoveAcentos, TableThenPlainLettersThenFilter) {
    struct Case {
        const char* texto;
        const char* esperado;
    };
    // The filter runs last, so letters must be mapped before it or they would vanish. Some letters
    // become two, as ß to "ss", so the result can be longer than the input. Dropped characters
    // leave no blank behind: a line break joins its neighbours, and removing ª between two blanks
    // leaves both of them.
    for (const Case& c : {
             Case{"Ação Única", "Acao Unica"},
             Case{"mês", "mes"}, // letters the table forgets map to plain ones too
             Case{"VOCÊ", "VOCE"},
             Case{"îûëïýÿ ÎÛËÏÝ", "iueiyy IUEIY"},
             Case{"áàãâäÁÀÃÂÄéèÉÈíìÍÌóòöõôÓÒÖÕÔúùüÚÙÜçÇñÑ", "aaaaaAAAAAeeEEiiIIoooooOOOOOuuuUUUcCnN"},
             Case{"Øre Straße Æther", "Ore Strasse AEther"},
             Case{"e\u0301", "e"}, // a combining accent is dropped, its letter stays
             Case{"hora: 10", "hora 10"},
             Case{"diz \"oi\" e 'tchau'", "diz oi e tchau"},
             Case{"linha\r\nnova\tcoluna", "linhanovacoluna"},
             Case{" !()*+,-./0123456789;=?@AZ_az", " !()*+,-./0123456789;=?@AZ_az"},
             Case{"#$%&<>[\\]^`{|}~", ""},
             Case{"nº 5 ª 10° §1 €2 ©", "n 5  10 1 2 "},
             Case{"", ""},
         })
        EXPECT_EQ(RemoveAcentos(u(c.texto)), u(c.esperado)) << c.texto;
}

TEST(DataValida, FixedPtBrFormat) {
    struct Case {
        const char* texto;
        bool valida;
    };
    // The date 30/12/1899 counts as an empty date, with or without a time, so the first accepted
    // day in this table is the one after it. An unfilled input mask is refused like an empty text.
    // Years take two or four digits, and a wrong time makes the whole text invalid.
    for (const Case& c : {
             Case{"31/02/2015", false},
             Case{"29/02/2016", true},
             Case{"29/02/2015", false},
             Case{"30/12/1899", false}, // day 0
             Case{"31/12/1899", true},
             Case{"10:30", false}, // only a time
             Case{"", false},
             Case{"  /  /    ", false},
             Case{"01/01/2020 10:30", true},
             Case{"01/01/2020 10:30:15", true},
             Case{"30/12/1899 10:30", false},
             Case{"01/01/2020 25:00", false},
             Case{"01/01/2020 10:61", false},
             Case{"1/2/2015", true},
             Case{" 01/02/2015 ", true},
             Case{"01-01-2020", false},
             Case{"2020/01/01", false},
             Case{"01/13/2020", false},
             Case{"00/01/2020", false},
             Case{"01/01/20", true}, // two-digit years, as the workstation's date format takes them
             Case{"01/02/15", true},
             Case{"29/02/15", false},
             Case{"01/02/15 10:30", true},
             Case{"01/01/202", false},
             Case{"abc", false},
         })
        EXPECT_EQ(DataValida(u(c.texto)), c.valida) << c.texto;
}

TEST(LeData, TwoDigitYearsFallInTheHundredYearsFromFiftyBack) {
    struct Case {
        const char* texto;
        // Passed in instead of read from the clock, so the expected century does not change as the
        // years go by.
        int anoAtual;
        QDate data;
    };
    // The window runs from fifty years before the given year to forty-nine after it. For 2026 that
    // is 1976 to 2075, so 76 reads as 1976 and 75 as 2075; for 2000 the border lies between 49 and
    // 50. Four typed digits skip the window, so 0015 stays the year 15. A null date marks a text
    // that cannot be read.
    for (const Case& c : {
             Case{"01/02/15", 2026, QDate(2015, 2, 1)},
             Case{"01/02/76", 2026, QDate(1976, 2, 1)}, // fifty years back: this century's window starts here
             Case{"01/02/75", 2026, QDate(2075, 2, 1)},
             Case{"01/02/00", 2026, QDate(2000, 2, 1)},
             Case{"31/12/99", 2026, QDate(1999, 12, 31)},
             Case{"01/02/49", 2000, QDate(2049, 2, 1)},
             Case{"01/02/50", 2000, QDate(1950, 2, 1)},
             Case{"1/2/2015 08:00", 2026, QDate(2015, 2, 1)}, // four digits as typed, the time apart
             Case{"01/02/0015", 2026, QDate(15, 2, 1)},
             Case{"31/02/15", 2026, QDate()},
             Case{"01/02/015", 2026, QDate()},
             Case{"", 2026, QDate()},
         })
        EXPECT_EQ(LeData(QString::fromUtf8(c.texto), c.anoAtual), c.data) << c.texto << " " << c.anoAtual;
}

TEST(DataSemBarras, JoinsTheParts) {
    EXPECT_EQ(DataSemBarras("25/12/2023"), "25122023");
    EXPECT_EQ(DataSemBarras(""), "");
}

TEST(TrocaESubstitui, SinglePassVersusRepeated) {
    struct Case {
        const char* texto;
        const char* antigo;
        const char* novo;
        const char* troca;
        const char* substitui;
    };
    // The single pass moves on past each replacement, while the repeated form searches again until
    // the old text is gone: "abbb" goes to "abb", "ab" and "a". Repeating must not start when the
    // new text holds the old one. The last row is subtler: "bbaa" does not hold "ab", yet "aab"
    // becomes "abbaa", which does, and then "bbaabaa", so the result of the first pass has to
    // stand.
    for (const Case& c : {
             Case{"banana", "a", "aa", "baanaanaa", "baanaanaa"}, // new holds old: single pass
             Case{"aaa", "aa", "a", "aa", "a"},                   // replacements form old again
             Case{"abbb", "ab", "a", "abb", "a"},                 //
             Case{"aaaa", "aa", "b", "bb", "bb"},                 //
             Case{"a   b", "  ", " ", "a  b", "a b"},             //
             Case{"abc", "", "x", "abc", "abc"},                  // empty old
             Case{"", "a", "b", "", ""},                          //
             Case{"Abc abc", "abc", "x", "Abc x", "Abc x"},       // case counts
             Case{"aab", "ab", "bbaa", "abbaa", "abbaa"},         // would grow without end
         }) {
        EXPECT_EQ(TrocaTexto(u(c.texto), u(c.antigo), u(c.novo)), u(c.troca)) << c.texto;
        EXPECT_EQ(SubstituiTexto(u(c.texto), u(c.antigo), u(c.novo)), u(c.substitui)) << c.texto;
    }
}

TEST(TiraEspacos, OnlyCharacter32AtTheEnds) {
    EXPECT_EQ(TiraEspacos("  a b  "), "a b");
    EXPECT_EQ(TiraEspacos("   "), "");
    EXPECT_EQ(TiraEspacos(""), "");
    // The tabs stay and also stop the trimming, so blanks are removed just up to them. Qt's own
    // trimmed() would take the tabs as well.
    EXPECT_EQ(TiraEspacos(" \ta\t "), "\ta\t");
}

TEST(CompletaEsquerdaEReplica, FillAndRepeat) {
    EXPECT_EQ(CompletaEsquerda("123", 6, '0'), "000123");
    // The width is exact, not a minimum: a longer text loses its right end. Zero and negative
    // widths therefore give an empty text.
    EXPECT_EQ(CompletaEsquerda("1234567", 4, '0'), "1234");
    EXPECT_EQ(CompletaEsquerda("abc", 3, 'x'), "abc");
    EXPECT_EQ(CompletaEsquerda("", 2, ' '), "  ");
    EXPECT_EQ(CompletaEsquerda("abc", 0, '0'), "");
    EXPECT_EQ(CompletaEsquerda("abc", -1, '0'), "");

    // A count of zero or below gives an empty text, not an error.
    EXPECT_EQ(Replica("ab", 3), "ababab");
    EXPECT_EQ(Replica("ab", 0), "");
    EXPECT_EQ(Replica("ab", -2), "");
    EXPECT_EQ(Replica("", 5), "");
}

TEST(AlinhaTexto, SidesAndWidths) {
    struct Case {
        const char* texto;
        const char* preenche;
        const char* lado;
        int largura;
        const char* esperado;
    };
    // Centring "abc" in 8 leaves 5 places: two fills on each side and one blank at the end. A fill
    // of several characters keeps its phase at the outer right edge of the room, so "-+" in 3
    // places is "+-+" on the left side but "-+-" on the right. An empty fill cannot reach the
    // width and returns the text as it is.
    for (const Case& c : {
             Case{"abc", "*", "E", 8, "*****abc"},
             Case{"abc", "*", "D", 8, "abc*****"},
             Case{"abc", "*", "C", 8, "**abc** "}, // odd room: the last position is a blank
             Case{"abc", "*", "", 7, "**abc**"},
             Case{"abc", "*", "e", 8, "**abc** "}, // only "E" and "D" choose a side
             Case{"abc", "*", "E", 3, "abc"},
             Case{"abc", "*", "C", 2, "abc"}, // longer than the width: whole
             Case{"ab", "-+", "E", 5, "+-+ab"},
             Case{"ab", "-+", "D", 5, "ab-+-"},
             Case{"abc", "", "D", 6, "abc"},
         })
        EXPECT_EQ(AlinhaTexto(u(c.texto), u(c.preenche), u(c.lado), c.largura), u(c.esperado))
            << c.texto << " " << c.lado << " " << c.largura;
}

} // namespace

namespace velmora {
namespace {

TEST(AuxiliarMoney, RoundsAndCutsExactAmounts) {
    struct Case {
        const char* texto;
        int casas;
        const char* arredondado;
        const char* cortado;
    };
    // Decimal amounts are held exactly here, so ties need no reading back: 2,675 is a true tie and
    // gives 2,68. Rounding moves away from zero and cutting moves towards it, which is why -0,005
    // gives -0,01 in one column and zero in the other.
    const Case cases[] = {
        {"10,559", 2, "10,56", "10,55"},       {"10,55", 2, "10,55", "10,55"},
        {"-10,555", 2, "-10,56", "-10,55"},    {"2,675", 2, "2,68", "2,67"},
        {"0,005", 2, "0,01", "0,00"},          {"-0,005", 2, "-0,01", "0,00"},
        {"1234,5", 0, "1.235,00", "1.234,00"}, {"9,9999", 3, "10,00", "9,999"},
        {"1,2345", 4, "1,2345", "1,2345"},
    };
    for (const Case& c : cases) {
        // The parsed result is dereferenced directly, so a new row must hold texts that
        // Money::parse accepts.
        const Money v = *Money::parse(QString::fromUtf8(c.texto));
        EXPECT_EQ(Arredonda(c.casas, v), *Money::parse(QString::fromUtf8(c.arredondado))) << c.texto;
        EXPECT_EQ(TruncaDecimais(c.casas, v), *Money::parse(QString::fromUtf8(c.cortado))) << c.texto;
    }
}

} // namespace
} // namespace velmora
