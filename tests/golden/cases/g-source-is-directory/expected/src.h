#ifndef SRC_H
#define SRC_H

