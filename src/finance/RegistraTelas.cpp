/*
 * Gives the main window a name and a creating function for each finance screen, and the callback
 * that opens the settlement for a client.
 */
#include "finance/RegistraTelas.h"

#include "finance/TFBaixaTitRec.h"
#include "finance/TFGeraTitChRec.h"
#include "finance/TFMovCaixa.h"
#include "finance/TFTituloReceber.h"
#include "ui/PrincipalBase.h"

namespace velmora {

void RegistraTelasFinanceiro(PrincipalBase& principal) {
    principal.registraTela("TFBaixaTitRec", [] { return new TFBaixaTitRec; });
    principal.registraTela("TFTituloReceber", [] { return new TFTituloReceber; });
    principal.registraTela("TFGeraTitChRec", [] { return new TFGeraTitChRec; });
    principal.registraTela("TFMovCaixa", [] { return new TFMovCaixa; });
    // The main window is captured by reference, so it must outlive this callback.
    principal.registraBaixaReceber([&principal](int codCli) { AbreBaixaCliente(principal, codCli); });
}

} // namespace velmora
