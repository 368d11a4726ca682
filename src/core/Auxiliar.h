#pragma once

#include "core/Money.h"

#include <QChar>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

// Plain routines without state shared by every screen and program of the suite:
// rounding, interest, amounts in words, document numbers, text, dates, files and
// processes. Numbers as text are pt-BR ("," decimals, "." thousands).
namespace velmora {

// A text that should hold a number, or a value that cannot be written as one.
class ErroConversao : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Attribute bits of TemAtributo, with the values the callers already use.
inline constexpr int faReadOnly = 0x01;
inline constexpr int faHidden = 0x02;
inline constexpr int faDirectory = 0x10;
inline constexpr int faArchive = 0x20;

// --- numbers and money ---

// Half away from zero; value × 10^casas is first read back from 15 significant digits
// so 2.675 rounds to 2.68. Throws ErroConversao when that product is not finite.
double Arredonda(int casas, double valor);
// The value rounded to five decimals, then cut to casas (0 to 5) toward zero. Another
// casas returns the value as money unchanged. A value the money type cannot hold throws
// std::overflow_error, as there is no money to return.
Money TruncaDecimais(int casas, double valor);
// The same two routines on an exact amount (0 to 4 decimals; another casas returns the
// value unchanged): rounding half away from zero and cutting toward zero, with no
// binary fraction in between.
Money Arredonda(int casas, Money valor);
Money TruncaDecimais(int casas, Money valor);
// valor × (1 + taxa × 30 / 100)^(dias / 30): taxa is per day in percent, compounded
// by 30-day periods.
Money JurosCompostos(Money taxa, Money dias, Money valor);
// Interest of an overdue title. dias > 0 replaces the day count between the dates.
// tipo "P": taxa is a percentage of valor per day; otherwise an amount per day.
// Any failure gives 0.
double CalculaJuros(const QString& tipo, bool composto, const QDate& dataPagamento,
                    const QDate& dataVencimento, double taxa, double valor, double dias);
// Fine of a title paid after its due date: tipo "P" taxa percent of valor, otherwise
// the amount taxa. Any failure gives 0.
double CalculaMulta(const QString& tipo, const QDate& dataPagamento, const QDate& dataVencimento, double taxa,
                    double valor);
// The amount in Portuguese words of reais and centavos; 0 gives the empty text.
// Throws ErroConversao for a negative value or one of 10^15 or more.
QString ValorPorExtenso(double valor);
// 0 to 999 in words with a trailing blank ("cento e dez "); 0 gives the empty text.
// Throws std::out_of_range outside 0 to 999.
QString CentenaPorExtenso(int n);
// Two amount texts agree up to the first two decimals after the first ",".
bool MesmoValor(const QString& valor1, const QString& valor2);
// Digits and "," only; the empty text counts as "0".
QString SoNumeros(const QString& texto);

// A text cut to the column's width, then trimmed of blanks at both ends: how the
// registries store what was typed.
QString CortaTexto(const QString& texto, int largura);
// Digits, "," and "-" only; the empty text counts as "0".
QString SoNumerosSinal(const QString& texto);

// --- documents and text ---

// Modulus-11 check digits. The first 11 (14) characters must be digits, otherwise
// ErroConversao; a repeated digit passes.
bool ValidaCPF(const QString& cpf);
bool ValidaCNPJ(const QString& cnpj);
// 999.999.999-99 and 99.999.999/9999-99; an already masked text comes back unchanged.
QString FormataCPF(const QString& cpf);
QString FormataCNPJ(const QString& cnpj);
// A phone of 10 digits as (99)9999-9999, of 11 (mobile) as (99)99999-9999; any other
// text comes back unchanged.
QString FormataFone(const QString& fone);
// How a document column shows its value: 11 bare digits as a CPF, 14 as a CNPJ; any
// other text comes back unchanged.
QString FormataDocumento(const QString& documento);
// Accented letters to plain ones, then only blank, ! ( to 9 ; = ? to Z _ a to z kept.
QString RemoveAcentos(const QString& texto);
// dd/mm/yyyy or dd/mm/yy, optionally followed by hh:mm or hh:mm:ss; 30/12/1899 is
// not a date.
bool DataValida(const QString& texto);
// The date of such a text (the time, if any, is not part of it); an invalid date
// when the text is not one. A two-digit year is the year ending in those digits
// within the hundred years that start fifty years before anoAtual (with 2026:
// 76 is 1976, 75 is 2075, 15 is 2015), the century rule the workstation's date
// conversion applies.
QDate LeData(const QString& texto, int anoAtual = QDate::currentDate().year());
// dd/mm/yyyy to ddmmyyyy.
QString DataSemBarras(const QString& data);
// One left-to-right pass; inserted text is not searched again.
QString TrocaTexto(const QString& texto, const QString& antigo, const QString& novo);
// Replaces until antigo no longer occurs, so replacements that form antigo again are
// replaced too; falls back to the single pass of TrocaTexto when that would not end.
QString SubstituiTexto(const QString& texto, const QString& antigo, const QString& novo);
// Blanks (character 32 only) removed at both ends.
QString TiraEspacos(const QString& texto);
// Filled on the left up to largura, or cut to its first largura characters.
QString CompletaEsquerda(const QString& texto, int largura, QChar preenche);
QString Replica(const QString& texto, int vezes);
// lado "E" right-aligns, "D" left-aligns, anything else centres (an odd spare position
// at the end is a blank). A text longer than largura comes back whole.
QString AlinhaTexto(const QString& texto, const QString& preenche, const QString& lado, int largura);

// --- files and processes ---

// Copies in 8192-byte blocks; a destination that is a folder gets the source's file
// name. A source that cannot be read leaves the destination untouched. True on success.
bool CopiaArquivo(const QString& origem, const QString& destino);
// True when the file or folder has every bit of atributo (fa* above). A missing path has
// none. Read-only means no write permission bit, hidden a name starting with ".",
// archive a file that is not a folder.
bool TemAtributo(const QString& arquivo, int atributo);
// True as soon as more than limite running processes have the program nomeExe (file name
// or full path of the first command-line argument, any case, ".exe" ignored). Only the
// processes whose real user is the caller's count; the caller counts too.
bool VerificaInstancias(const QString& nomeExe, int limite);
// True when any running process of the caller's user has the program nomeExe, compared
// as above.
bool ProgramaEmExecucao(const QString& nomeExe);
// For each name, how many running processes of the caller's user have that program
// (compared as above), in one pass over the processes.
QList<int> ContaProgramas(const QStringList& nomesExe);

} // namespace velmora
