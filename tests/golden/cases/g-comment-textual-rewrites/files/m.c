// calls io.c and net.c
// util.cc
// main.CPP
// 2.Config
// see util.h
// util.cxx util.cXX
int x;
