/*
 * Tries out a POP3 account by really connecting and disconnecting, and turns success, failure and
 * a thrown ErroRede into one result.
 */
#include "net/TesteConexaoPop3.h"

#include "net/ClientePop3.h"
#include "net/Curl.h"
#include "net/ErroRede.h"

namespace velmora {

ResultadoTestePop3 TestaConexaoPop3(const ContaPop3& conta, CancelamentoRede* cancela) {
    ContaPop3 c = conta;
    c.servidor = c.servidor.trimmed();
    c.porta = c.porta.trimmed();
    c.usuario = c.usuario.trimmed();
    c.senha = c.senha.trimmed();
    try {
        ClientePop3 cliente(c, cancela);
        cliente.conecta();
        // Reached only when the first conecta returned without throwing; an ErroRede goes straight
        // to the catch, with no second attempt.
        if (!cliente.conectado()) cliente.conecta();
        if (cliente.conectado()) {
            cliente.desconecta();
            return {true,
                    QStringLiteral("CONECTADO> Teste de conexão \"POP\" realizado com sucesso!"),
                    {},
                    false};
        }
        return {false, QStringLiteral("DESCONECTADO> Teste de conexão \"POP\" FALHOU!"), {}, false};
    } catch (const ErroRede& e) {
        return {false, e.texto(), e.detalhe(), e.codigo() == CURLE_ABORTED_BY_CALLBACK};
    }
}

} // namespace velmora
