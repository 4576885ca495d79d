#ifndef M_H
#define M_H

// calls io.h and net.c
// util.hc
// main.hPP
// 2.honfig
// see util.h
// util.h util.cXX

#endif
