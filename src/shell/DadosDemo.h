#pragma once

namespace velmora {

class Database;

// The demo installation's registries, so that a newcomer can try every screen at once:
// the 27 states and every municipality with its IBGE code (from the data file shipped in
// the program), a few neighbourhoods, and a small fictitious office whose names start
// with "DEMO" (a manufacturer with products, colours and sizes, payment conditions, a
// seller, a carrier, clients with owners and contacts). One unit of work; only the
// demo's first start calls it, on a main database just built.
void CarregaDadosDemo(Database& main);

} // namespace velmora
