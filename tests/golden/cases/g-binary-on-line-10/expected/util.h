#ifndef UTIL_H
#define UTIL_H


extern int a;
