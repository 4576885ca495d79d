#ifndef F_H
#define F_H


extern int f(void) {;
