#ifndef NOSUCH_H
#define NOSUCH_H


#endif
