/*
 * Maps an errno value to a short phrase through one switch and returns it as a string of its own,
 * so the caller has no buffer to supply or free.
 */
#include "error_text.hpp"

#include <cerrno>
#include <cstring>

namespace tempolift {

std::string error_text(int error)
{
    switch (error) {
    case ENOSPC:
        return "plus de place sur le périphérique";
    case EDQUOT:
        return "quota de disque dépassé";
    case EFBIG:
        return "fichier trop volumineux";
    case EBADF:
        return "descripteur de fichier invalide";
    case EIO:
        return "erreur d’entrée-sortie";
    case EPIPE:
        return "le lecteur a fermé le tube";
    case ECONNRESET:
        return "connexion fermée par l’autre bout";
    case EACCES:
        return "permission refusée";
    case EPERM:
        return "opération non permise";
    case EROFS:
        return "système de fichiers en lecture seule";
    case ENOMEM:
        return "mémoire insuffisante";
    case ENXIO:
    case ENODEV:
        return "périphérique absent";
    case EINVAL:
        return "argument invalide";
    // strerror may reuse one static buffer; the conversion to std::string copies the text before a
    // later call can overwrite it.
    default:
        return std::strerror(error);
    }
}

}  // namespace tempolift
