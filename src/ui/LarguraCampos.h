#pragma once

class QWidget;

namespace velmora {

// What a single-line field holds, for the width it gets on a screen.
enum class TipoLargura {
    Texto,      // free text of a column of that many characters
    Uf,         // a state's two letters
    Data,       // dd/mm/yyyy
    Valor,      // an amount
    Percentual, // a percentage or a factor, up to 999,99
    Codigo,     // a numeric code of that many digits
    Cep,
    Cpf,
    Cnpj,
    Fone,
    Lista, // a pick list showing names of that many characters
};

// Texts of a column this long or longer (descriptions, long names, addresses,
// e-mails) take the spare width of their row; shorter ones get their own width.
inline constexpr int kTextoLongo = 60;
// A shorter name never gets wider than this many characters: the rest scrolls.
inline constexpr int kLimiteNome = 40;

// The width in characters a field of that kind takes, as a form designer lays it
// out: its digits or letters and a character of room for the cursor. tamanho is
// the column's length (texts, codes, lists); 0 takes the kind's usual length.
int CaracteresDoCampo(TipoLargura tipo, int tamanho = 0);
// Whether a field of that kind takes the spare width of its row instead.
bool EsticaNaLinha(TipoLargura tipo, int tamanho);

// Records what the field holds; AjustaLarguras gives it its width. Fields left
// unmarked are recognised by their kind, mask or maximum length.
void LarguraCampo(QWidget* campo, TipoLargura tipo, int tamanho = 0);
// The same for a field not marked yet: a maker's usual kind that the screen may
// have given otherwise.
void LarguraPadrao(QWidget* campo, TipoLargura tipo, int tamanho = 0);

// The pixels that many characters take in the field, in its own font, with the
// frame and margins its style draws around them (digits measured as digits).
int LarguraDeCaracteres(const QWidget* campo, int caracteres, bool digitos);

// The width the field takes by its kind; 0 when it stretches over its row's spare
// width, -1 when it is no field this rule sizes.
int LarguraPrevista(const QWidget* campo);

// Gives every single-line field of the screen (line edits, lists, number and date
// fields) its width, and packs the layout rows to the left: a row's spare width
// goes to its long text, or stays empty at its right end. Run when the screen's
// layout is complete.
void AjustaLarguras(QWidget* tela);

} // namespace velmora
