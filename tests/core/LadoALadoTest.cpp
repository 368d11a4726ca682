// Two pieces of work side by side: both end before the call returns, and a failure
// is passed on only then.
#include "core/LadoALado.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

using namespace velmora;

TEST(LadoALado, BothEndBeforeItReturnsAndTheFailureOfEitherIsPassedOn) {
    struct Caso {
        const char* nome;
        bool falhaAqui;
        bool falhaAoLado;
        std::optional<std::string> esperado; // the error passed on
    };
    const Caso casos[] = {
        {"both succeed", false, false, std::nullopt},
        {"only here fails", true, false, "aqui"},
        {"only beside fails", false, true, "ao lado"},
        {"both fail: here's error wins", true, true, "aqui"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        std::atomic<bool> aquiAcabou{false}, aoLadoAcabou{false};
        std::thread::id threadAoLado;
        auto aqui = [&] {
            aquiAcabou = true;
            if (c.falhaAqui) throw std::runtime_error("aqui");
        };
        // Slower than the work here: the call must still wait for it.
        auto aoLado = [&] {
            threadAoLado = std::this_thread::get_id();
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            aoLadoAcabou = true;
            if (c.falhaAoLado) throw std::runtime_error("ao lado");
        };
        std::optional<std::string> erro;
        try {
            LadoALado(aqui, aoLado);
        } catch (const std::runtime_error& e) {
            erro = e.what();
        }
        EXPECT_EQ(erro, c.esperado);
        EXPECT_TRUE(aquiAcabou);
        EXPECT_TRUE(aoLadoAcabou) << "returned before the work beside had ended";
        EXPECT_NE(threadAoLado, std::this_thread::get_id()) << "the work beside runs on a thread of its own";
    }
}
