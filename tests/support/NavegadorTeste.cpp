#include "support/NavegadorTeste.h"
