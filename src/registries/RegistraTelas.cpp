/*
 * Gives the main window a set of screen names, each with a function that creates the screen. The
 * lambdas build nothing when they are written here: a screen comes into being when its function is
 * called, and each call makes a new one. The functions keep no pointer to what they return, so the
 * caller takes it over. A new screen needs its header above, for the complete type, and a line in
 * the function below.
 */
#include "registries/RegistraTelas.h"

#include "registries/TFCadBairros.h"
#include "registries/TFCadBancos.h"
#include "registries/TFCadCategoria.h"
#include "registries/TFCadCentroCusto.h"
#include "registries/TFCadCliente.h"
#include "registries/TFCadCondPgto.h"
#include "registries/TFCadContas.h"
#include "registries/TFCadFiliais.h"
#include "registries/TFCadFonecedores.h"
#include "registries/TFCadFormasPgto.h"
#include "registries/TFCadGrupoConta.h"
#include "registries/TFCadGrupos.h"
#include "registries/TFCadHistPadrao.h"
#include "registries/TFCadMarca.h"
#include "registries/TFCadMunicipios.h"
#include "registries/TFCadPlanoConta.h"
#include "registries/TFCadProdutos.h"
#include "registries/TFCadProvedorCusto.h"
#include "registries/TFCadRegiao.h"
#include "registries/TFCadRepresentadas.h"
#include "registries/TFCadSitCheques.h"
#include "registries/TFCadTpCobranca.h"
#include "registries/TFCadTransp.h"
#include "registries/TFCadUF.h"
#include "registries/TFCadVendedores.h"
#include "registries/TFConsultaProRep.h"
#include "registries/TFConsultaCli.h"
#include "registries/TFConsultaTransp.h"
#include "ui/PrincipalBase.h"

namespace velmora {

// The name is plain text that the compiler doesn't compare with the class beside it, so both must
// be changed together when a class is renamed.
void RegistraTelasCadastros(PrincipalBase& principal) {
    // Created with no argument, so the screen is given no parent from here.
    principal.registraTela("TFCadCategoria", [] { return new TFCadCategoria; });
    principal.registraTela("TFCadRegiao", [] { return new TFCadRegiao; });
    principal.registraTela("TFCadCondPgto", [] { return new TFCadCondPgto; });
    principal.registraTela("TFCadFiliais", [] { return new TFCadFiliais; });
    principal.registraTela("TFCadBancos", [] { return new TFCadBancos; });
    principal.registraTela("TFCadGrupoConta", [] { return new TFCadGrupoConta; });
    principal.registraTela("TFCadPlanoConta", [] { return new TFCadPlanoConta; });
    principal.registraTela("TFCadGrupos", [] { return new TFCadGrupos; });
    principal.registraTela("TFCadFormasPgto", [] { return new TFCadFormasPgto; });
    principal.registraTela("TFCadCliente", [] { return new TFCadCliente; });
    principal.registraTela("TFCadRepresentadas", [] { return new TFCadRepresentadas; });
    principal.registraTela("TFCadProdutos", [] { return new TFCadProdutos; });
    principal.registraTela("TFCadVendedores", [] { return new TFCadVendedores; });
    // The one screen here that is given the main window in its constructor. The lambda holds a
    // reference, not a copy, so it must not be called once principal is gone.
    principal.registraTela("TFConsultaProRep", [&principal] { return new TFConsultaProRep(&principal); });
    principal.registraTela("TFCadTransp", [] { return new TFCadTransp; });
    principal.registraTela("TFConsultaTransp", [] { return new TFConsultaTransp; });
    principal.registraTela("TFConsultaCli", [] { return new TFConsultaCli; });
    principal.registraTela("TFCadFonecedores", [] { return new TFCadFonecedores; });
    principal.registraTela("TFCadUF", [] { return new TFCadUF; });
    principal.registraTela("TFCadMunicipios", [] { return new TFCadMunicipios; });
    principal.registraTela("TFCadBairros", [] { return new TFCadBairros; });
    principal.registraTela("TFCadSitCheques", [] { return new TFCadSitCheques; });
    principal.registraTela("TFCadTpCobranca", [] { return new TFCadTpCobranca; });
    principal.registraTela("TFCadContas", [] { return new TFCadContas; });
    principal.registraTela("TFCadHistPadrao", [] { return new TFCadHistPadrao; });
    principal.registraTela("TFCadCentroCusto", [] { return new TFCadCentroCusto; });
    principal.registraTela("TFCadProvedorCusto", [] { return new TFCadProvedorCusto; });
    principal.registraTela("TFCadMarca", [] { return new TFCadMarca; });
}

} // namespace velmora
